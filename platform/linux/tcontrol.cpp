/*
 * Gives a form's controls their common behaviour by passing calls on to the Qt widget held in
 * impl_. The constructor only enters the control in its form's list; a derived class then supplies
 * the widget through attach(). Calls that reach the widget dereference impl_ unchecked, so they
 * must come after attach() and before detach().
 */
#include "platform/tcontrol.h"

#include "platform/tform.h"
#include "qtconversions.h"
#include "tcontrolimpl.h"

#include <algorithm>

namespace vantorel::platform {

TControl::TControl(TForm& owner) : owner_(owner) {
    owner_.controls_.push_back(this);
}

TControl::~TControl() {
    auto& controls = owner_.controls_;
    // ~TForm deletes controls_.back() until the list is empty, so this removal is what ends its
    // loop.
    controls.erase(std::remove(controls.begin(), controls.end(), this), controls.end());
}

void TControl::attach(std::unique_ptr<Impl> impl) {
    impl_ = std::move(impl);
}

void TControl::detach() {
    // Deletes the widget now, so a derived destructor can do so while its own part still exists.
    impl_.reset();
}

int TControl::Left() const {
    return impl_->widget().x();
}

int TControl::Top() const {
    return impl_->widget().y();
}

int TControl::Width() const {
    return impl_->widget().width();
}

int TControl::Height() const {
    return impl_->widget().height();
}

TRect TControl::BoundsRect() const {
    return fromQRect(impl_->widget().geometry());
}

void TControl::setBounds(const TRect& bounds) {
    impl_->widget().setGeometry(toQRect(bounds));
}

void TControl::move(int left, int top) {
    impl_->widget().move(left, top);
}

void TControl::resize(int width, int height) {
    impl_->widget().resize(width, height);
}

void TControl::show() {
    impl_->widget().show();
}

void TControl::hide() {
    impl_->widget().hide();
}

// A control not itself hidden gives false even while its form is hidden.
bool TControl::isHidden() const {
    return impl_->widget().isHidden();
}

void TControl::setFocus() {
    impl_->widget().setFocus(Qt::OtherFocusReason);
}

bool TControl::hasFocus() const {
    return impl_->widget().hasFocus();
}

void TControl::setName(std::string_view name) {
    impl_->widget().setObjectName(QString::fromUtf8(name.data(), qsizetype(name.size())));
}

void TControl::setFont(const TFont& font) {
    impl_->widget().setFont(toQFont(font));
}

void TControl::setAccessibleName(std::string_view text) {
    impl_->widget().setAccessibleName(fromCp936(text));
}

void TControl::setAccessibleDescription(std::string_view text) {
    impl_->widget().setAccessibleDescription(fromCp936(text));
}

} // namespace vantorel::platform
