/*
 * Runs a form's top-level window: its messages, scrolling, focus, tab order and density.
 * windowProc finds the TForm in the window's user data and passes each message to Impl::handle,
 * which sends system commands and the program's own messages on to Dispatch and deals with the
 * rest itself. Layout changes ask for a fit through updateScrollRange, which posts one message, so
 * that a handler placing many controls causes one pass; scrolling fits first when one is still
 * due. scroll_ is kept in device pixels, and after it changes the controls are placed anew and the
 * form is told that its view changed.
 */
#include "platform/tform.h"

#include "native.h"
#include "platform/handles.h"
#include "platform/tcontrol.h"
#include "tcontrolimpl.h"
#include "tformimpl.h"
#include "trayicons.h"

#include <algorithm>
#include <shellapi.h>
#include <string>
#include <utility>
#include <vector>

namespace vantorel::platform {

namespace {

constexpr wchar_t kFormClass[] = L"VantorelForm";
// Sizes the client area once the handler that placed controls has ended.
constexpr UINT kFitMessage = WM_APP;
// One step of the arrows and of the wheel's line, in layout pixels.
constexpr int kLineStep = 20;

int dpiOf(::HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(::HWND);
    // Looked up at run time because older Windows lacks the function, and linking to it would keep
    // the program from starting there. Without it the screen's density serves for every window.
    static const auto getDpiForWindow =
        reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void*>(
            ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow)
        return static_cast<int>(getDpiForWindow(window));
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi;
}

RECT monitorRect(::HWND window, bool workArea) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    return workArea ? info.rcWork : info.rcMonitor;
}

TRect fromRect(const RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

/// The paths of the files a drop carries, as UTF-8; the drop is released.
std::vector<std::string> droppedFiles(HDROP drop) {
    std::vector<std::string> paths;
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // With no buffer the call returns the length without the terminating null. The string has
        // room for that null past its end, hence size() + 1 below: a path of 20 characters is read
        // with a limit of 21.
        std::wstring path(::DragQueryFileW(drop, i, nullptr, 0), L'\0');
        if (::DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size() + 1)) > 0)
            paths.push_back(utf8FromWide(path));
    }
    ::DragFinish(drop);
    return paths;
}

} // namespace

// The form: its handle, its controls and its window.

TForm::TForm() : handle_(registerWindow(this)) {
    // The Impl's constructor sets the user data before impl_ is assigned, so windowProc tests
    // impl_ as well and leaves messages to Windows until then.
    impl_ = std::make_unique<Impl>(*this, nativeWindow(handle_));
}

TForm::~TForm() {
    // The controls go first, the last created first, while the form is whole.
    while (!controls_.empty())
        delete controls_.back();
    impl_->formGone();
    // impl_.reset() destroys the window, and its handle is unregistered only after that.
    const HWND handle = handle_;
    impl_.reset();
    unregisterWindow(handle);
}

void TForm::setIcon(std::string_view name) {
    const std::wstring resource = wideFromCp936(name);
    HINSTANCE program = ::GetModuleHandleW(nullptr);
    const auto load = [&](int sizeX, int sizeY) {
        // LR_SHARED leaves the icons to the system, so nothing here destroys them.
        return static_cast<::HICON>(::LoadImageW(program, resource.c_str(), IMAGE_ICON,
                                                 ::GetSystemMetrics(sizeX),
                                                 ::GetSystemMetrics(sizeY), LR_SHARED));
    };
    const ::HICON large = load(SM_CXICON, SM_CYICON);
    const ::HICON small = load(SM_CXSMICON, SM_CYSMICON);
    ::SendMessageW(impl_->window(), WM_SETICON, ICON_BIG, reinterpret_cast<::LPARAM>(large));
    ::SendMessageW(impl_->window(), WM_SETICON, ICON_SMALL, reinterpret_cast<::LPARAM>(small));
    iconHandle_ = layerIcon(large);
}

void TForm::setName(std::string_view) {
    // Windows finds windows by class and caption; the name has no place there.
}

void TForm::setCaption(std::string_view caption) {
    ::SetWindowTextW(impl_->window(), wideFromCp936(caption).c_str());
}

void TForm::setFont(const TFont& font) {
    impl_->setFont(font);
}

void TForm::setColor(TColor color) {
    impl_->setColor(color);
}

void TForm::setBounds(const TRect& bounds) {
    // The client area at `bounds`, in the screen's pixels: the frame lies around it.
    RECT outer{bounds.Left, bounds.Top, bounds.Right, bounds.Bottom};
    // The frame's size depends on the styles the window has now, so they are read back rather than
    // assumed.
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(impl_->window(), GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrW(impl_->window(), GWL_EXSTYLE));
    ::AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    ::SetWindowPos(impl_->window(), nullptr, outer.left, outer.top, outer.right - outer.left,
                   outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::Dispatch(TMessage& message) {
    // The default for what no handler took. The result travels back in the message, and
    // Impl::handle returns it to Windows.
    message.Result = DefWindowProcA(handle_, message.Msg, message.WParam, message.LParam);
}

void TForm::show() {
    ::ShowWindow(impl_->window(), SW_SHOW);
}

void TForm::showMaximized() {
    // The normal size, which the window takes when it is restored, lies
    // wholly inside the work area, frame included; it was first the work
    // area for the client area alone.
    const ::HWND window = impl_->window();
    if (!::IsZoomed(window)) {
        const RECT area = monitorRect(window, true);
        RECT frame{};
        ::GetWindowRect(window, &frame);
        // The size is cut to the work area first; std::clamp needs its upper bound, the area's far
        // edge less the size, not to fall below the lower one. With an area from 0 to 1920, a
        // frame at -8 that is 1936 wide becomes 1920 wide at 0.
        const int width = std::min(frame.right - frame.left, area.right - area.left);
        const int height = std::min(frame.bottom - frame.top, area.bottom - area.top);
        const int left = std::clamp(static_cast<int>(frame.left), static_cast<int>(area.left),
                                    static_cast<int>(area.right) - width);
        const int top = std::clamp(static_cast<int>(frame.top), static_cast<int>(area.top),
                                   static_cast<int>(area.bottom) - height);
        ::SetWindowPos(window, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::ShowWindow(window, SW_SHOWMAXIMIZED);
}

void TForm::setVisible(bool visible) {
    const ::HWND window = impl_->window();
    if (!visible) {
        ::ShowWindow(window, SW_HIDE);
        return;
    }
    // Shown again in the size state it had; a window that went into the
    // tray from a minimize comes back as it was before.
    ::ShowWindow(window, ::IsIconic(window) ? SW_RESTORE : SW_SHOW);
    ::SetForegroundWindow(window);
}

bool TForm::isHidden() const {
    return !::IsWindowVisible(impl_->window());
}

bool TForm::isMinimized() const {
    return ::IsIconic(impl_->window());
}

void TForm::restoreMinimized() {
    ::ShowWindow(impl_->window(), SW_RESTORE);
}

void TForm::minimizeOrdinarily() {
    ::ShowWindow(impl_->window(), SW_MINIMIZE);
}

void TForm::setDesignedSize(int, int) {
    // Windows tells every program the work area: the normal bounds the window
    // was given are fitted into it (showMaximized) and stay its normal size.
}

TControl* TForm::focusedControl() const {
    ::HWND focused = ::GetFocus();
    // GetFocus gives nothing of this form's while another window is active, so the remembered
    // control answers instead. The result is nullptr when there is none.
    if (!focused || ::GetParent(focused) != impl_->window())
        focused = impl_->rememberedFocus();
    const TControl::Impl* control = focused ? TControl::Impl::of(focused) : nullptr;
    return control ? &control->control() : nullptr;
}

void TForm::setTabOrder(TControl& first, TControl& second) {
    impl_->setTabOrder(first, second);
}

void TForm::updateScrollRange() {
    impl_->updateScrollRange();
}

void TForm::ensureVisibleVertically(const TControl& control) {
    impl_->ensureVisibleVertically(control.BoundsRect());
}

void TForm::ensureVisibleVertically(const TRect& bounds) {
    impl_->ensureVisibleVertically(bounds);
}

void TForm::scrollClientToTop() {
    impl_->scrollTo(impl_->scroll().x, 0);
}

void TForm::reserveClientHeight(int height) {
    impl_->reserveClientHeight(height);
}

TRect TForm::visibleClientRect() const {
    return impl_->visibleClientRect();
}

bool canBringBackMinimized() {
    // A minimized window keeps its taskbar button, and SW_RESTORE brings it back.
    return true;
}

int visibleOuterWidth(const TForm& form) {
    // A maximized window's frame hangs past the screen's edges; only what
    // lies on the screen counts, in layout pixels.
    const ::HWND window = form.impl().window();
    RECT frame{};
    ::GetWindowRect(window, &frame);
    const RECT screen = monitorRect(window, false);
    RECT seen{};
    // A window wholly off the screen has no intersection, and its full width counts. A maximized
    // frame from -8 to 1928 on a screen 1920 wide counts as 1920.
    if (!::IntersectRect(&seen, &frame, &screen))
        seen = frame;
    return form.impl().toLayout(seen.right - seen.left);
}

TRect primaryWorkArea() {
    RECT area{};
    // An empty rectangle stands for failure. The area is in screen pixels, not layout pixels.
    if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
        return {};
    return fromRect(area);
}

// The form's window.

TForm::Impl::Impl(TForm& form, ::HWND window)
    : form_(form), window_(window),
      dpi_(dpiOf(window)), font_{"MS Sans Serif", 11, false, DEFAULT_CHARSET},
      color_(static_cast<TColor>(::GetSysColor(COLOR_BTNFACE))),
      background_(::CreateSolidBrush(colorRef(color_))) {
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&form_));
}

// The user data is cleared first, so the messages DestroyWindow sends go to the default procedure
// and not to an Impl half gone. The brush outlives the window that paints with it.
TForm::Impl::~Impl() {
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    ::DestroyWindow(window_);
    ::DeleteObject(background_);
}

::HWND TForm::Impl::createWindow(TForm&) {
    // Any change of size repaints the whole window. WS_CLIPCHILDREN keeps the background from
    // being painted over the controls.
    registerWindowClass(kFormClass, windowProc, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS);
    // Files dropped onto the window arrive as WM_DROPFILES (WS_EX_ACCEPTFILES).
    return ::CreateWindowExW(WS_EX_ACCEPTFILES, kFormClass, L"",
                             WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                             ::GetModuleHandleW(nullptr), nullptr);
}

::LRESULT CALLBACK TForm::Impl::windowProc(::HWND window, UINT message, ::WPARAM wParam,
                                           ::LPARAM lParam) {
    // No form is set while CreateWindowExW runs, nor after the Impl has let go of the window; such
    // messages get the default treatment.
    auto* form = reinterpret_cast<TForm*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form || !form->impl_ || form->impl_->formGone_)
        return ::DefWindowProcW(window, message, wParam, lParam);
    return form->impl_->handle(message, wParam, lParam);
}

::LRESULT TForm::Impl::handle(UINT message, ::WPARAM wParam, ::LPARAM lParam) {
    // The system commands and the program's own messages go to the form's
    // handlers by number; the form passes on what it does not handle.
    if (message == WM_SYSCOMMAND || (message >= WM_USER && message < WM_APP)) {
        TMessage taken{message, static_cast<platform::WPARAM>(wParam),
                       static_cast<platform::LPARAM>(lParam), 0};
        // WM_APP itself lies outside this range, so kFitMessage is not dispatched and reaches the
        // switch below.
        form_.Dispatch(taken);
        return taken.Result;
    }
    if (message == taskbarCreatedMessage()) {
        addTrayIconsAgain(layerHandle(window_));
        return 0;
    }
    switch (message) {
    case kFitMessage:
        fitPending_ = false;
        fitClientArea();
        return 0;
    case WM_ERASEBKGND: {
        RECT client{};
        ::GetClientRect(window_, &client);
        ::FillRect(reinterpret_cast<HDC>(wParam), &client, background_);
        // Nonzero tells Windows that the background is done. DefWindowProcW would use the class's
        // brush and not the form's colour.
        return 1;
    }
    case WM_CTLCOLOREDIT: {
        // The message comes to the parent, with the box's window in lParam. The brush returned
        // belongs to the system and must not be deleted.
        const auto* control = TControl::Impl::of(reinterpret_cast<::HWND>(lParam));
        auto* paint = reinterpret_cast<HDC>(wParam);
        if (control)
            ::SetTextColor(paint, colorRef(control->fontColor));
        ::SetBkColor(paint, ::GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<::LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
    }
    case WM_SIZE:
        // A minimized window has no client area worth fitting, so the ranges and the form's layout
        // stay as they were.
        if (wParam != SIZE_MINIMIZED) {
            fitClientArea();
            form_.Resize();
        }
        return 0;
    case WM_VSCROLL:
        scrollByBar(SB_VERT, LOWORD(wParam));
        return 0;
    case WM_HSCROLL:
        scrollByBar(SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL: {
        UINT lines = 3;
        ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
        // Fine wheels send parts of a notch, which add up here until they make a whole one. Three
        // turns of 50 make 150: one notch of 120 is scrolled and 30 is left. Turning back
        // subtracts in the same way.
        wheelRest_ += GET_WHEEL_DELTA_WPARAM(wParam);
        const int notches = wheelRest_ / WHEEL_DELTA;
        wheelRest_ -= notches * WHEEL_DELTA;
        RECT client{};
        ::GetClientRect(window_, &client);
        const int step = lines == WHEEL_PAGESCROLL ? client.bottom
                                                   : static_cast<int>(lines) * toDevice(kLineStep);
        // Turning the wheel away from the user gives positive notches and moves the view up.
        scrollTo(scroll_.x, scroll_.y - notches * step);
        return 0;
    }
    case WM_ACTIVATE:
        // The focus leaves with the window and comes back to the same control.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const ::HWND focused = ::GetFocus();
            if (focused && ::GetParent(focused) == window_)
                savedFocus_ = focused;
            return 0;
        }
        // On activation DefWindowProcW gives the focus to the form's window, and WM_SETFOCUS below
        // hands it on to the saved control.
        break;
    case WM_SETFOCUS:
        if (savedFocus_ && ::IsWindow(savedFocus_))
            ::SetFocus(savedFocus_);
        return 0;
    case WM_CLOSE:
        // Closing hides the window and tells the program; the window itself
        // goes with the form.
        ::ShowWindow(window_, SW_HIDE);
        if (form_.OnClose)
            form_.OnClose();
        return 0;
    case WM_DPICHANGED:
        changeDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_DROPFILES: {
        // Posted once the drop is over: the program the files came from
        // does not wait for the handler.
        const std::vector<std::string> paths = droppedFiles(reinterpret_cast<HDROP>(wParam));
        if (form_.OnFilesDropped && !paths.empty())
            form_.OnFilesDropped(paths);
        return 0;
    }
    default:
        break;
    }
    return ::DefWindowProcW(window_, message, wParam, lParam);
}

void TForm::Impl::setColor(TColor color) {
    color_ = color;
    ::DeleteObject(background_);
    // WM_ERASEBKGND paints with this brush, so the whole client area is invalidated to show the
    // new colour.
    background_ = ::CreateSolidBrush(colorRef(color));
    ::InvalidateRect(window_, nullptr, TRUE);
}

void TForm::Impl::changeDpi(int dpi, const RECT& suggested) {
    // Set before anything else, since the fonts, and the conversion of each control's bounds,
    // depend on the density.
    dpi_ = dpi;
    for (TControl* control : form_.controls_)
        control->impl().applyFont();
    ::SetWindowPos(window_, nullptr, suggested.left, suggested.top,
                   suggested.right - suggested.left, suggested.bottom - suggested.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    // The bounds in layout pixels have not changed, except for labels sized to their new font, but
    // their device pixels have. The range is then fitted to the controls where they now stand.
    placeControls();
    fitClientArea();
    if (!formGone_)
        form_.Resize();
}

void TForm::Impl::placeControls() {
    for (TControl* control : form_.controls_)
        control->impl().place();
    ::InvalidateRect(window_, nullptr, TRUE);
}

void TForm::Impl::clientViewChanged() {
    if (!formGone_)
        form_.ClientViewChanged();
}

void TForm::Impl::updateScrollRange() {
    // The first call posts the message and later ones find the flag set, so ten controls placed in
    // one handler cost one fit. Whoever does the fit early clears the flag; the message still
    // comes and fits once more.
    if (std::exchange(fitPending_, true))
        return;
    ::PostMessageW(window_, kFitMessage, 0, 0);
}

// Showing or hiding a scroll bar resizes the client area, and the WM_SIZE this sends calls here
// again. fitting_ turns that inner call away, and the loop below takes up the new size itself.
void TForm::Impl::fitClientArea() {
    // The scroll range covers every control shown and the height kept for
    // rows to come, so the scroll bars appear exactly when something
    // reaches past the window. Showing a bar narrows the client area, so
    // the ranges are set until they hold still.
    if (std::exchange(fitting_, true))
        return;
    int width = 0;
    int height = toDevice(reservedHeight_);
    for (const TControl* control : form_.controls_) {
        const ::HWND child = control->impl().window();
        // The control's own style counts, so that a form still hidden gets the right ranges before
        // it is shown.
        if (!(::GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE))
            continue;
        RECT placed{};
        ::GetWindowRect(child, &placed);
        ::MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&placed), 2);
        // The window stands where scrolling has put it; adding the scroll position gives its place
        // in the whole content. A bottom edge at 250 with the form scrolled by 100 lies at 350.
        width = std::max(width, static_cast<int>(placed.right + scroll_.x));
        height = std::max(height, static_cast<int>(placed.bottom + scroll_.y));
    }
    // Three rounds allow for one bar calling up the other. Content of 790 by 700 in a client of
    // 800 by 600 needs only the vertical bar at first; if that takes 17 pixels, 783 is too narrow
    // and the horizontal bar follows; the third round sets both pages to the final size.
    for (int round = 0; round < 3; ++round) {
        RECT client{};
        ::GetClientRect(window_, &client);
        // The range counts its last position, hence the 1 taken off. A page as large as the
        // content hides the bar: 600 of content runs from 0 to 599, and a page of 600 covers it.
        SCROLLINFO horizontal{sizeof(SCROLLINFO),
                              SIF_RANGE | SIF_PAGE,
                              0,
                              width - 1,
                              static_cast<UINT>(client.right),
                              0,
                              0};
        ::SetScrollInfo(window_, SB_HORZ, &horizontal, TRUE);
        SCROLLINFO vertical{sizeof(SCROLLINFO),
                            SIF_RANGE | SIF_PAGE,
                            0,
                            height - 1,
                            static_cast<UINT>(client.bottom),
                            0,
                            0};
        ::SetScrollInfo(window_, SB_VERT, &vertical, TRUE);
        RECT after{};
        ::GetClientRect(window_, &after);
        if (after.right == client.right && after.bottom == client.bottom)
            break;
    }
    fitting_ = false;
    // The ranges may have pulled the positions back.
    SCROLLINFO position{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    ::GetScrollInfo(window_, SB_HORZ, &position);
    const int x = position.nPos;
    ::GetScrollInfo(window_, SB_VERT, &position);
    const int y = position.nPos;
    if (x != scroll_.x || y != scroll_.y) {
        scroll_ = {x, y};
        placeControls();
    }
    // Told even when the position held, because the client area's size may have changed.
    clientViewChanged();
}

void TForm::Impl::scrollTo(int x, int y) {
    // Against an old range Windows would cut the position short, so a fit that is due is done now.
    if (fitPending_) {
        fitPending_ = false;
        fitClientArea();
    }
    SCROLLINFO position{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, x, 0};
    ::SetScrollInfo(window_, SB_HORZ, &position, TRUE);
    position.nPos = y;
    ::SetScrollInfo(window_, SB_VERT, &position, TRUE);
    // Windows keeps each position within its range.
    ::GetScrollInfo(window_, SB_HORZ, &position);
    // What Windows kept may differ from what was asked: with 700 of content and a page of 600,
    // asking for 500 gives 100. If nothing moved, the controls are left alone.
    const int newX = position.nPos;
    ::GetScrollInfo(window_, SB_VERT, &position);
    const int newY = position.nPos;
    if (newX == scroll_.x && newY == scroll_.y)
        return;
    scroll_ = {newX, newY};
    placeControls();
    clientViewChanged();
}

void TForm::Impl::scrollByBar(int bar, int request) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ::GetScrollInfo(window_, bar, &info);
    // The new position may run past either end; scrollTo brings it back into the range.
    int position = info.nPos;
    const int page = static_cast<int>(info.nPage);
    switch (request) {
    case SB_LINEUP:
        position -= toDevice(kLineStep);
        break;
    case SB_LINEDOWN:
        position += toDevice(kLineStep);
        break;
    case SB_PAGEUP:
        position -= page;
        break;
    case SB_PAGEDOWN:
        position += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // Taken from the scroll info because the message itself carries only 16 bits of the
        // position.
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = info.nMin;
        break;
    case SB_BOTTOM:
        // The maximum is the content's last pixel, which scrollTo cuts back to the start of the
        // last page.
        position = info.nMax;
        break;
    default:
        return;
    }
    if (bar == SB_VERT)
        scrollTo(scroll_.x, position);
    else
        scrollTo(position, scroll_.y);
}

void TForm::Impl::scrollByKey(int virtualKey) {
    RECT client{};
    ::GetClientRect(window_, &client);
    switch (virtualKey) {
    case VK_UP:
        scrollTo(scroll_.x, scroll_.y - toDevice(kLineStep));
        break;
    case VK_DOWN:
        scrollTo(scroll_.x, scroll_.y + toDevice(kLineStep));
        break;
    case VK_PRIOR:
        // A page is the client area's full height, with no line kept from the page before.
        scrollTo(scroll_.x, scroll_.y - client.bottom);
        break;
    case VK_NEXT:
        scrollTo(scroll_.x, scroll_.y + client.bottom);
        break;
    default:
        break;
    }
}

void TForm::Impl::ensureVisibleVertically(const TRect& bounds) {
    // Controls placed in this handler count, so the range must be set.
    if (fitPending_) {
        fitPending_ = false;
        fitClientArea();
    }
    RECT client{};
    ::GetClientRect(window_, &client);
    // Scrolls no further than needed. In a view 400 high at 0, bounds from 380 to 420 scroll to
    // 20, which brings the bottom edge just into view. Bounds from 300 to 900 do not fit, so the
    // smaller value, 300, puts their top at the view's top.
    const int top = toDevice(bounds.Top);
    const int bottom = toDevice(bounds.Bottom);
    if (top < scroll_.y)
        scrollTo(scroll_.x, top);
    else if (bottom > scroll_.y + client.bottom)
        scrollTo(scroll_.x, std::min(top, bottom - static_cast<int>(client.bottom)));
}

void TForm::Impl::reserveClientHeight(int height) {
    reservedHeight_ = height;
    updateScrollRange();
}

TRect TForm::Impl::visibleClientRect() const {
    RECT client{};
    ::GetClientRect(window_, &client);
    return TRect::Sized(toLayout(scroll_.x), toLayout(scroll_.y), toLayout(client.right),
                        toLayout(client.bottom));
}

void TForm::Impl::setTabOrder(TControl& first, TControl& second) {
    // The second control is taken out before the first is looked for, since erasing would upset
    // the position found. With the order A, B, C, setting C after A gives A, C, B. A first control
    // not yet in the order joins at its end.
    std::erase(tabOrder_, &second);
    auto at = std::find(tabOrder_.begin(), tabOrder_.end(), &first);
    if (at == tabOrder_.end())
        at = tabOrder_.insert(tabOrder_.end(), &first);
    tabOrder_.insert(at + 1, &second);
}

void TForm::Impl::tab(const TControl* from, bool backwards) {
    // The next control of the order that is shown, round the order's end.
    const auto count = static_cast<std::ptrdiff_t>(tabOrder_.size());
    if (count == 0)
        return;
    const auto at = std::find(tabOrder_.begin(), tabOrder_.end(), from);
    // A start outside the order is placed so that the first step lands on the first control going
    // forwards, or on the last going backwards.
    std::ptrdiff_t index = at == tabOrder_.end() ? (backwards ? 0 : -1) : at - tabOrder_.begin();
    for (std::ptrdiff_t step = 0; step < count; ++step) {
        // Going backwards adds count - 1 rather than taking off 1, which keeps the remainder from
        // turning negative: of three controls, 0 goes to (0 + 2) % 3 = 2.
        index = (index + (backwards ? count - 1 : 1)) % count;
        TControl* next = tabOrder_[static_cast<std::size_t>(index)];
        // Once round without finding another control shown, the focus stays where it is.
        if (next == from)
            return;
        if (::IsWindowVisible(next->impl().window())) {
            next->setFocus();
            if (next->impl().kind() == TControl::Impl::Kind::Edit && next->impl().autoSelect)
                ::SendMessageW(next->impl().window(), EM_SETSEL, 0, -1);
            return;
        }
    }
}

void TForm::Impl::forgetControl(const TControl& control) {
    std::erase(tabOrder_, &control);
}

// Messages.

LRESULT SendMessageA(HWND handle, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    // The parameters pass unconverted to the wide function, whatever the name's ending. This call
    // waits for the window's answer, while PostMessageA below returns at once and gives none.
    return static_cast<LRESULT>(::SendMessageW(nativeWindow(handle), message, wParam, lParam));
}

void PostMessageA(HWND handle, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    ::PostMessageW(nativeWindow(handle), message, wParam, lParam);
}

LRESULT DefWindowProcA(HWND handle, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    return static_cast<LRESULT>(::DefWindowProcW(nativeWindow(handle), message, wParam, lParam));
}

} // namespace vantorel::platform
