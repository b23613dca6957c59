#include "tlabel.h"

#include "codepage/cp936.h"
#include "platform/linux/keycharacter.h"
#include "platform/linux/tlabelaccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace vantorel::platform {

namespace {
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic;
}

TLabel::TLabel(QWidget* parent) : QWidget(parent) {
    installLabelAccessibility();
    // No focus by Tab or click: the program alone gives it (setFocus works
    // whatever the policy), so the mouse and the tab order stay as they were.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

TLabel::~TLabel() {
    // Qt tells assistive technologies of a widget hidden, but not of one
    // freed while shown; a freed label says so itself, so that it leaves
    // their tree as it leaves the window.
    if (!QAccessible::isActive())
        return;
    if (isVisible()) {
        QAccessibleEvent hidden(this, QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&hidden);
    }
    if (QAccessibleInterface* self = QAccessible::queryAccessibleInterface(this)) {
        QAccessibleEvent destroyed(self, QAccessible::ObjectDestroyed);
        QAccessible::updateAccessibility(&destroyed);
    }
}

void TLabel::setCaption(std::string_view caption) {
    caption_ = caption;
    shown_ = QString::fromStdString(cp936::toUtf8(caption));
    fit();
    update();
    QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
}

QString TLabel::drawnText() const {
    // The mnemonic rule of kTextFlags: "&" is dropped and the character after
    // it is drawn as it stands, so "&&" draws one "&" and a last "&" nothing.
    QString text;
    text.reserve(shown_.size());
    for (qsizetype i = 0; i < shown_.size(); ++i) {
        if (shown_[i] == u'&' && ++i == shown_.size())
            break;
        text += shown_[i];
    }
    return text;
}

void TLabel::setAutoSize(bool on) {
    autoSize_ = on;
    fit();
}

QFont TLabel::fontOf(const QString& name, int points) {
    QFont f = QApplication::font();
    f.setFamily(name);
    f.setPixelSize(points * 96 / 72);
    return f;
}

void TLabel::setFontColor(TColor color) {
    fontColor_ = color;
    update();
}

void TLabel::fit() {
    if (autoSize_)
        resize(fontMetrics().size(kTextFlags, shown_));
}

void TLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fit();
}

void TLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(toQColor(fontColor_));
    painter.drawText(rect(), kTextFlags, shown_);
    // The focus frame lies inside the label's bounds, so nothing moves.
    if (hasFocus())
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TLabel::click() {
    if (OnClick)
        OnClick(this);
}

void TLabel::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool clicked = pressed_ && event->button() == Qt::LeftButton &&
                         rect().contains(event->position().toPoint());
    pressed_ = false;
    if (clicked)
        click();
}

void TLabel::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    keyModifiers_ = event->modifiers();
    if (OnKeyDown)
        OnKeyDown(this, key);
    if (key == 0)
        return;
    if (event->text().isEmpty()) {
        event->ignore();
        return;
    }
    if (OnKeyPress) {
        char character = keyCharacter(event->text());
        OnKeyPress(this, character);
        if (character == 0)
            return;
    }
    QWidget* focused = QApplication::focusWidget();
    if (focused && focused != this)
        QCoreApplication::sendEvent(focused, event);
    else
        event->ignore();
}

} // namespace vantorel::platform
