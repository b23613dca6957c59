/*
 * Gives each label a child window of its own and turns the messages of that window into the
 * label's handlers. The window procedure looks up the control behind the handle; from there a
 * click ends in OnClick, and a key goes to OnKeyDown, then its character to OnKeyPress, then to
 * whichever control has the focus by then. The setters change the shared Impl, from which painting
 * reads. The caption is kept twice, as the caller's code page 936 bytes and as the UTF-16 text
 * that is drawn.
 */
#include "platform/tlabel.h"

#include "controlaccessible.h"
#include "native.h"
#include "tcontrolimpl.h"

namespace vantorel::platform {

namespace {

constexpr wchar_t kLabelClass[] = L"VantorelLabel";
// A click that an accessible client asked for, carried out from the event loop.
constexpr UINT kClickMessage = WM_APP + 1;
// One line, from the top left, with Windows's ampersand rule: a single "&"
// is not drawn and underlines the character after it, "&&" draws one.
constexpr UINT kTextFormat = DT_SINGLELINE | DT_LEFT | DT_TOP | DT_NOCLIP;

// The unchecked cast holds because the window class is used just for windows that the TLabel
// constructor makes.
TLabel& labelOf(const TControl::Impl& control) {
    return static_cast<TLabel&>(control.control());
}

void paint(TControl::Impl& control) {
    PAINTSTRUCT painting{};
    HDC canvas = ::BeginPaint(control.window(), &painting);
    RECT area{};
    ::GetClientRect(control.window(), &area);
    // The window's background lies behind the caption.
    ::FillRect(canvas, &area, control.form().background());
    ::SetBkMode(canvas, TRANSPARENT);
    ::SetTextColor(canvas, colorRef(control.fontColor));
    // The former font goes back before EndPaint, so the device context does not keep the control's
    // font selected.
    HGDIOBJ old = ::SelectObject(canvas, control.fontHandle());
    ::DrawTextW(canvas, control.shownCaption.c_str(), static_cast<int>(control.shownCaption.size()),
                &area, kTextFormat);
    ::SelectObject(canvas, old);
    // The focus frame lies inside the label's bounds, so nothing moves.
    if (::GetFocus() == control.window()) {
        // The brush belongs to this one painting and must be deleted after use, or each repaint
        // with the focus would leak a GDI object.
        HBRUSH frame = ::CreateSolidBrush(colorRef(control.fontColor));
        ::FrameRect(canvas, &area, frame);
        ::DeleteObject(frame);
    }
    ::EndPaint(control.window(), &painting);
}

/// A typed character: OnKeyPress first, then, unless it swallowed the
/// character, the control that has the focus now.
void takeCharacter(TControl::Impl& control, ::WPARAM wParam, ::LPARAM lParam) {
    // The handle is read before the handler runs; after OnKeyPress nothing here touches `control`
    // or `label` again.
    const ::HWND window = control.window();
    TLabel& label = labelOf(control);
    if (label.OnKeyPress) {
        // From the handler's key only zero counts: whatever else it sets, the character sent on is
        // the one in wParam.
        char key = firstCp936Byte(static_cast<wchar_t>(wParam));
        label.OnKeyPress(&label, key);
        if (key == 0)
            return;
    }
    const ::HWND focused = ::GetFocus();
    // Without the comparison a focused label would send the character to itself without end.
    if (focused && focused != window)
        ::SendMessageW(focused, WM_CHAR, wParam, lParam);
}

::LRESULT CALLBACK labelProcedure(::HWND window, UINT message, ::WPARAM wParam, ::LPARAM lParam) {
    // Messages already arrive while the window is being created, before the constructor has
    // attached an Impl to it; those take the default path.
    TControl::Impl* control = TControl::Impl::of(window);
    if (!control)
        return ::DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        paint(*control);
        return 0;
    // paint() fills the whole client area, so erasing first would add nothing but flicker.
    case WM_ERASEBKGND:
        return 1;
    // With the capture the release reaches this window even when the pointer has left it.
    case WM_LBUTTONDOWN:
        ::SetCapture(window);
        return 0;
    case WM_LBUTTONUP: {
        if (::GetCapture() != window)
            return 0;
        ::ReleaseCapture();
        RECT area{};
        ::GetClientRect(window, &area);
        // The coordinates are signed: with the mouse captured, a release five pixels left of the
        // label gives 0xFFFB, which must read as -5 and not 65531.
        const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (::PtInRect(&area, at))
            labelOf(*control).click();
        return 0;
    }
    case kClickMessage:
        labelOf(*control).click();
        return 0;
    case WM_KEYDOWN: {
        MSG typed{};
        // The character is fetched before OnKeyDown but passed on after it, so a handler can
        // suppress it by setting the key to 0 or steer it by moving the focus. For Tab it is
        // dropped.
        const bool hasCharacter = takeTypedCharacter(window, typed);
        if (wParam == VK_TAB) {
            control->form().tab(nullptr, keyModifiers() & ssShift);
            return 0;
        }
        int key = static_cast<int>(wParam);
        TLabel& label = labelOf(*control);
        if (label.OnKeyDown)
            label.OnKeyDown(&label, key);
        // OnKeyDown may have destroyed the label's window, and takeCharacter would then use a
        // control that is gone.
        if (key != 0 && hasCharacter && ::IsWindow(window))
            takeCharacter(*control, typed.wParam, typed.lParam);
        return 0;
    }
    case WM_CHAR:
        takeCharacter(*control, wParam, lParam);
        return 0;
    case WM_SETFOCUS:
        control->form().rememberFocus(window);
        ::InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
        ::InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_GETOBJECT:
        // A zero answer means that the request was not for this label to answer, and the default
        // procedure gets it.
        if (const ::LRESULT answer = answerGetObject(*control, wParam, lParam))
            return answer;
        break;
    default:
        break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

::HWND createLabelWindow(TForm& owner) {
    registerWindowClass(kLabelClass, labelProcedure);
    return createChildWindow(owner, kLabelClass, 0);
}

TControl::Impl& labelImpl(const TLabel& label) {
    return label.impl();
}

} // namespace

TLabel::TLabel(TForm& owner) : TControl(owner) {
    attach(std::make_unique<Impl>(*this, Impl::Kind::Label, createLabelWindow(owner)));
}

TLabel::~TLabel() {
    detach();
}

const std::string& TLabel::Caption() const {
    return labelImpl(*this).caption;
}

void TLabel::setCaption(std::string_view caption) {
    Impl& control = labelImpl(*this);
    control.caption = caption;
    control.shownCaption = wideFromCp936(caption);
    // The window's text is the caption, as a static control's is.
    ::SetWindowTextW(control.window(), control.shownCaption.c_str());
    control.fit();
    ::InvalidateRect(control.window(), nullptr, FALSE);
    // Raised last, when the window text already holds the new caption for a client that asks at
    // once.
    notifyAccessibleChange(control.window(), EVENT_OBJECT_NAMECHANGE);
}

void TLabel::setAutoSize(bool on) {
    labelImpl(*this).autoSize = on;
    labelImpl(*this).fit();
}

void TLabel::setFontColor(TColor color) {
    labelImpl(*this).fontColor = color;
    ::InvalidateRect(labelImpl(*this).window(), nullptr, FALSE);
}

TColor TLabel::FontColor() const {
    return labelImpl(*this).fontColor;
}

void TLabel::click() {
    if (OnClick)
        OnClick(this);
}

TShiftState TLabel::KeyModifiers() const {
    return keyModifiers();
}

void postLabelClick(::HWND window) {
    ::PostMessageW(window, kClickMessage, 0, 0);
}

} // namespace vantorel::platform
