/*
 * Speaks messages to screen readers through a child window one pixel in size that paints only the
 * form's background. The constructor creates the window hidden and attaches it. announce() stores
 * the text as the accessible name, shows the window and raises an alert event; a client that then
 * asks with WM_GETOBJECT gets that name through answerGetObject. withdraw() hides the window and
 * clears the text.
 */
#include "platform/announcer.h"

#include "controlaccessible.h"
#include "native.h"
#include "tcontrolimpl.h"

namespace vantorel::platform {

namespace {

constexpr wchar_t kAnnouncerClass[] = L"VantorelAnnouncer";

::LRESULT CALLBACK announcerProcedure(::HWND window, UINT message, ::WPARAM wParam,
                                      ::LPARAM lParam) {
    TControl::Impl* control = TControl::Impl::of(window);
    switch (message) {
    case WM_NCHITTEST:
        // Mouse input goes through to the window of the same thread that lies beneath.
        return HTTRANSPARENT;
    case WM_ERASEBKGND:
        // Reports the erasing as done, since WM_PAINT fills the background itself.
        return 1;
    case WM_PAINT: {
        // Nothing of it is seen: it draws the window's background.
        PAINTSTRUCT painting{};
        HDC canvas = ::BeginPaint(window, &painting);
        if (control)
            ::FillRect(canvas, &painting.rcPaint, control->form().background());
        ::EndPaint(window, &painting);
        return 0;
    }
    case WM_GETOBJECT:
        if (control)
            if (const ::LRESULT answer = answerGetObject(*control, wParam, lParam))
                return answer;
        break;
    default:
        break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

::HWND createAnnouncerWindow(TForm& owner) {
    registerWindowClass(kAnnouncerClass, announcerProcedure);
    const ::HWND window = createChildWindow(owner, kAnnouncerClass, 0);
    ::ShowWindow(window, SW_HIDE);
    return window;
}

} // namespace

Announcer::Announcer(TForm& owner) : TControl(owner) {
    attach(std::make_unique<Impl>(*this, Impl::Kind::Announcer, createAnnouncerWindow(owner)));
    impl().setBounds(TRect::Sized(0, 0, 1, 1));
}

Announcer::~Announcer() {
    detach();
}

void Announcer::announce(std::string_view message) {
    // An alert, shown again each time: screen readers speak the alert event.
    const ::HWND window = impl().window();
    ::ShowWindow(window, SW_HIDE);
    // Set while the window is hidden, so that a client woken by the show or the alert reads the
    // new message.
    impl().accessibleName = wideFromCp936(message);
    ::ShowWindow(window, SW_SHOWNA);
    ::NotifyWinEvent(EVENT_SYSTEM_ALERT, window, OBJID_CLIENT, CHILDID_SELF);
}

void Announcer::withdraw() {
    ::ShowWindow(impl().window(), SW_HIDE);
    impl().accessibleName.clear();
}

} // namespace vantorel::platform
