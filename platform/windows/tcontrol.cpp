/*
 * Joins each control of a form to the child window that stands for it. The control keeps its place
 * in layout pixels, unscrolled, and TControl::Impl turns that into device pixels less the form's
 * scroll position whenever the window is placed. A derived control creates its window, hands over
 * an Impl through attach() and gives it up through detach() in its destructor; between the two,
 * the other methods may use impl_. A window finds its way back to its Impl through a window
 * property. A new font or density ends in fit(), which may size a label again.
 */
#include "platform/tcontrol.h"

#include "controlaccessible.h"
#include "native.h"
#include "platform/tform.h"
#include "tcontrolimpl.h"
#include "tformimpl.h"

#include <algorithm>

namespace vantorel::platform {

namespace {

// The window property through which a child window finds its control.
constexpr wchar_t kControlProperty[] = L"Vantorel.Control";

} // namespace

// The control.

TControl::TControl(TForm& owner) : owner_(owner) {
    // The form's list is what TForm walks to place controls, give them fonts and delete them. The
    // newest stands last.
    owner_.controls_.push_back(this);
}

TControl::~TControl() {
    auto& controls = owner_.controls_;
    // Leaving the list here lets a control be deleted before its form, and ends the loop in
    // ~TForm, which deletes the last control until none is left.
    controls.erase(std::remove(controls.begin(), controls.end(), this), controls.end());
}

void TControl::attach(std::unique_ptr<Impl> impl) {
    impl_ = std::move(impl);
}

void TControl::detach() {
    // The tab order holds plain pointers, so the control leaves it before its window and Impl go;
    // tab() would otherwise reach a control without either.
    owner_.impl().forgetControl(*this);
    impl_.reset();
}

int TControl::Left() const {
    return impl_->bounds().Left;
}

int TControl::Top() const {
    return impl_->bounds().Top;
}

int TControl::Width() const {
    return impl_->bounds().Width();
}

int TControl::Height() const {
    return impl_->bounds().Height();
}

TRect TControl::BoundsRect() const {
    return impl_->bounds();
}

void TControl::setBounds(const TRect& bounds) {
    impl_->setBounds(bounds);
}

void TControl::move(int left, int top) {
    const TRect& now = impl_->bounds();
    impl_->setBounds(TRect::Sized(left, top, now.Width(), now.Height()));
}

void TControl::resize(int width, int height) {
    impl_->setBounds(TRect::Sized(impl_->bounds().Left, impl_->bounds().Top, width, height));
}

void TControl::show() {
    ::ShowWindow(impl_->window(), SW_SHOWNA);
}

void TControl::hide() {
    ::ShowWindow(impl_->window(), SW_HIDE);
}

bool TControl::isHidden() const {
    // Reads the control's own style bit. IsWindowVisible would also be false for a shown control
    // whose form is hidden.
    return !(::GetWindowLongPtrW(impl_->window(), GWL_STYLE) & WS_VISIBLE);
}

void TControl::setFocus() {
    // The window takes the focus at once when it is the active one, else
    // when it next becomes active.
    TForm::Impl& form = owner_.impl();
    form.rememberFocus(impl_->window());
    if (::GetActiveWindow() == form.window())
        ::SetFocus(impl_->window());
}

bool TControl::hasFocus() const {
    return ::GetFocus() == impl_->window();
}

void TControl::setName(std::string_view) {
    // Windows finds controls by class and text; the name has no place there.
}

void TControl::setFont(const TFont& font) {
    impl_->setFont(font);
}

void TControl::setAccessibleName(std::string_view text) {
    // The text is stored before the change is announced, as a listener may ask for it at once.
    impl_->accessibleName = wideFromCp936(text);
    notifyAccessibleChange(impl_->window(), EVENT_OBJECT_NAMECHANGE);
}

void TControl::setAccessibleDescription(std::string_view text) {
    impl_->accessibleDescription = wideFromCp936(text);
    notifyAccessibleChange(impl_->window(), EVENT_OBJECT_DESCRIPTIONCHANGE);
}

// Its child window.

::HWND createChildWindow(TForm& owner, const wchar_t* windowClass, DWORD style) {
    const ::HWND form = owner.impl().window();
    if (!::IsWindowVisible(form))
        style |= WS_VISIBLE;
    // The window has no size until its control is given bounds.
    return ::CreateWindowExW(0, windowClass, L"", WS_CHILD | WS_CLIPSIBLINGS | style, 0, 0, 0, 0,
                             form, nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

TControl::Impl::Impl(TControl& control, Kind kind, ::HWND window)
    : control_(control), kind_(kind), window_(window), font_(control.Owner().impl().font()) {
    ::SetPropW(window_, kControlProperty, this);
    applyFont();
}

TControl::Impl::~Impl() {
    ::RemovePropW(window_, kControlProperty);
    // The form must not give the focus back to a window that is gone.
    if (form().rememberedFocus() == window_)
        form().rememberFocus(nullptr);
    // Read while the window still exists; the form is repainted afterwards only if the control was
    // showing. The font goes after the window that uses it.
    const bool visible = ::GetWindowLongPtrW(window_, GWL_STYLE) & WS_VISIBLE;
    ::DestroyWindow(window_);
    if (fontHandle_)
        ::DeleteObject(fontHandle_);
    if (visible)
        ::InvalidateRect(form().window(), nullptr, TRUE);
}

TControl::Impl* TControl::Impl::of(::HWND window) {
    return static_cast<Impl*>(::GetPropW(window, kControlProperty));
}

void TControl::Impl::setBounds(const TRect& bounds) {
    bounds_ = bounds;
    place();
}

void TControl::Impl::place() {
    const TForm::Impl& owner = form();
    // The scroll position is in device pixels already, so it is taken off after the conversion: a
    // top that converts to 300, with the form scrolled by 100, puts the window at 200.
    const POINT scroll = owner.scroll();
    ::SetWindowPos(window_, nullptr, owner.toDevice(bounds_.Left) - scroll.x,
                   owner.toDevice(bounds_.Top) - scroll.y, owner.toDevice(bounds_.Width()),
                   owner.toDevice(bounds_.Height()),
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void TControl::Impl::setFont(const TFont& font) {
    font_ = font;
    applyFont();
}

void TControl::Impl::applyFont() {
    // The old font is deleted only after the window has been given the new one, since the window
    // draws with it until then.
    HFONT old = fontHandle_;
    fontHandle_ = createFont(font_, form().dpi());
    ::SendMessageW(window_, WM_SETFONT, reinterpret_cast<::WPARAM>(fontHandle_), TRUE);
    if (old)
        ::DeleteObject(old);
    // An input box takes the font's margins with a new font; one without a
    // frame keeps its text at its left edge.
    if (kind_ == Kind::Edit && !(::GetWindowLongPtrW(window_, GWL_STYLE) & WS_BORDER))
        ::SendMessageW(window_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    fit();
}

void TControl::Impl::fit() {
    if (kind_ != Kind::Label || !autoSize)
        return;
    // The caption's extent as DrawText lays it out, on one line with the
    // ampersand rule.
    HDC screen = ::GetDC(window_);
    // A fresh device context holds the system font, so the label's own is selected for measuring,
    // and the former one is put back before the release.
    HGDIOBJ old = ::SelectObject(screen, fontHandle_);
    RECT extent{0, 0, 0, 0};
    ::DrawTextW(screen, shownCaption.c_str(), static_cast<int>(shownCaption.size()), &extent,
                DT_CALCRECT | DT_SINGLELINE | DT_LEFT | DT_TOP);
    ::SelectObject(screen, old);
    ::ReleaseDC(window_, screen);
    // Rounded up, so that the label's device size never clips its caption.
    const int dpi = form().dpi();
    // At 144 dpi an extent of 100 device pixels gives (9600 + 143) / 144 = 67 layout pixels, where
    // plain division would give 66, which is 99 device pixels.
    const int width = (extent.right * 96 + dpi - 1) / dpi;
    const int height = (extent.bottom * 96 + dpi - 1) / dpi;
    setBounds(TRect::Sized(bounds_.Left, bounds_.Top, width, height));
}

bool takeTypedCharacter(::HWND window, MSG& typed) {
    // The character is already queued when the message loop calls TranslateMessage before it
    // dispatches the key.
    return ::PeekMessageW(&typed, window, WM_CHAR, WM_CHAR, PM_REMOVE | PM_NOYIELD);
}

} // namespace vantorel::platform
