/*
 * Implements an edit box as an EditWidget on the form's client area, converting its text between
 * CP936 and Qt's strings.
 */
#include "platform/tedit.h"

#include "editwidget.h"
#include "qtconversions.h"
#include "tcontrolimpl.h"
#include "tformimpl.h"

namespace vantorel::platform {

namespace {

EditWidget& box(const TEdit& edit) {
    // The unchecked cast relies on the constructor having attached an EditWidget.
    return static_cast<EditWidget&>(edit.impl().widget());
}

} // namespace

TEdit::TEdit(TForm& owner) : TControl(owner) {
    attach(std::make_unique<Impl>(new EditWidget(*this, owner.impl().clientArea())));
}

TEdit::~TEdit() {
    // The widget was given a reference to this TEdit, so it goes first.
    detach();
}

std::string TEdit::Text() const {
    return toCp936(box(*this).text());
}

void TEdit::setText(const std::string& text) {
    box(*this).setText(fromCp936(text));
}

void TEdit::setAutoSelect(bool on) {
    box(*this).autoSelect = on;
}

void TEdit::setHideSelection(bool on) {
    box(*this).hideSelection = on;
}

void TEdit::setFrame(bool on) {
    box(*this).setFrame(on);
    box(*this).setTextMargins(0, 0, 0, 0);
}

void TEdit::setFontColor(TColor color) {
    // Changing a copy of the current palette keeps its other colours.
    QPalette palette = box(*this).palette();
    palette.setColor(QPalette::Text, toQColor(color));
    box(*this).setPalette(palette);
}

} // namespace vantorel::platform
