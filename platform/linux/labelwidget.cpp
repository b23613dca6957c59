#include "labelwidget.h"

#include "keycharacter.h"
#include "platform/tlabel.h"
#include "qtconversions.h"
#include "tlabelaccessible.h"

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

LabelWidget::LabelWidget(TLabel& label, QWidget* parent) : QWidget(parent), label_(label) {
    installLabelAccessibility();
    // No focus by Tab or click: the program alone gives it (setFocus works
    // whatever the policy), so the mouse and the tab order stay as they were.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

LabelWidget::~LabelWidget() {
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

void LabelWidget::setCaption(std::string_view caption) {
    caption_ = caption;
    shown_ = fromCp936(caption);
    fit();
    update();
    QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
}

QString LabelWidget::drawnText() const {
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

void LabelWidget::setAutoSize(bool on) {
    autoSize_ = on;
    fit();
}

void LabelWidget::setFontColor(TColor color) {
    fontColor_ = color;
    update();
}

void LabelWidget::fit() {
    if (autoSize_)
        resize(fontMetrics().size(kTextFlags, shown_));
}

void LabelWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fit();
}

void LabelWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(toQColor(fontColor_));
    painter.drawText(rect(), kTextFlags, shown_);
    // The focus frame lies inside the label's bounds, so nothing moves.
    if (hasFocus())
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void LabelWidget::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

void LabelWidget::mouseReleaseEvent(QMouseEvent* event) {
    const bool clicked = pressed_ && event->button() == Qt::LeftButton &&
                         rect().contains(event->position().toPoint());
    pressed_ = false;
    if (clicked)
        label_.click();
}

void LabelWidget::keyPressEvent(QKeyEvent* event) {
    int key = virtualKeyOf(event->key());
    keyModifiers_ = event->modifiers();
    if (label_.OnKeyDown)
        label_.OnKeyDown(&label_, key);
    if (key == 0)
        return;
    if (event->text().isEmpty()) {
        event->ignore();
        return;
    }
    if (label_.OnKeyPress) {
        char character = keyCharacter(event->text());
        label_.OnKeyPress(&label_, character);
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
