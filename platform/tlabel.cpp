#include "tlabel.h"

#include "codepage/cp936.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace vantorel::platform {

namespace {
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic;
}

TLabel::TLabel(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void TLabel::setCaption(std::string_view caption) {
    caption_ = caption;
    shown_ = QString::fromStdString(cp936::toUtf8(caption));
    fit();
    update();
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
}

void TLabel::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool clicked = pressed_ && event->button() == Qt::LeftButton &&
                         rect().contains(event->position().toPoint());
    pressed_ = false;
    if (clicked && OnClick)
        OnClick(this);
}

} // namespace vantorel::platform
