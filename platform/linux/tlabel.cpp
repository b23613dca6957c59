/*
 * Forwards the label's caption, sizing and colour calls to a LabelWidget, which the constructor
 * creates on the owner form's client area and hands to attach(). The getters read the values back
 * from that widget.
 */
#include "platform/tlabel.h"

#include "labelwidget.h"
#include "qtconversions.h"
#include "tcontrolimpl.h"
#include "tformimpl.h"

namespace vantorel::platform {

namespace {

// The cast is unchecked; it holds because the constructor attaches nothing but a LabelWidget.
LabelWidget& widget(const TLabel& label) {
    return static_cast<LabelWidget&>(label.impl().widget());
}

} // namespace

TLabel::TLabel(TForm& owner) : TControl(owner) {
    attach(std::make_unique<Impl>(new LabelWidget(*this, owner.impl().clientArea())));
}

TLabel::~TLabel() {
    detach();
}

const std::string& TLabel::Caption() const {
    return widget(*this).caption();
}

void TLabel::setCaption(std::string_view caption) {
    widget(*this).setCaption(caption);
}

void TLabel::setAutoSize(bool on) {
    widget(*this).setAutoSize(on);
}

void TLabel::setFontColor(TColor color) {
    widget(*this).setFontColor(color);
}

TColor TLabel::FontColor() const {
    return widget(*this).fontColor();
}

void TLabel::click() {
    if (OnClick)
        OnClick(this);
}

TShiftState TLabel::KeyModifiers() const {
    return shiftStateOf(widget(*this).keyModifiers());
}

} // namespace vantorel::platform
