/*
 * Wraps a Windows EDIT control as a TEdit and lets the program's handlers see keys before the
 * control does. The constructor puts editProcedure in place of the control's own procedure, which
 * it keeps in the Impl and calls for what is not swallowed. A key press takes its character out of
 * the queue, runs OnKeyDown, then sends the character back through the same procedure, where
 * OnKeyPress has its say. Text is kept by the window alone and converted between UTF-16 and code
 * page 936 on the way in and out.
 */
#include "platform/tedit.h"

#include "controlaccessible.h"
#include "native.h"
#include "tcontrolimpl.h"

namespace vantorel::platform {

namespace {

// The cast holds because only TEdit's constructor installs the procedure that calls this.
TEdit& editOf(const TControl::Impl& control) {
    return static_cast<TEdit&>(control.control());
}

/// Runs OnKeyPress for a typed character; false when it was swallowed.
bool takeCharacter(TEdit& edit, ::WPARAM character) {
    if (!edit.OnKeyPress)
        return true;
    // The handler sees only the first code page 936 byte of the character. Setting it to 0
    // swallows the character; otherwise the EDIT control gets the character as it was typed.
    char key = firstCp936Byte(static_cast<wchar_t>(character));
    edit.OnKeyPress(key);
    return key != 0;
}

// The EDIT control's own procedure, with the keys going to the TEdit's
// handlers first.
::LRESULT CALLBACK editProcedure(::HWND window, UINT message, ::WPARAM wParam, ::LPARAM lParam) {
    TControl::Impl* control = TControl::Impl::of(window);
    if (!control)
        return ::DefWindowProcW(window, message, wParam, lParam);
    const WNDPROC original = control->editProcedure;
    switch (message) {
    case WM_KEYDOWN: {
        MSG typed{};
        // Taken out before any handler runs, so that a swallowed key takes its character with it.
        // For Tab the character is simply dropped.
        const bool hasCharacter = takeTypedCharacter(window, typed);
        if (wParam == VK_TAB) {
            control->form().tab(&control->control(), keyModifiers() & ssShift);
            return 0;
        }
        int key = static_cast<int>(wParam);
        TEdit& edit = editOf(*control);
        if (edit.OnKeyDown)
            edit.OnKeyDown(&edit, key);
        // A handler swallows the key by setting it to 0. It may also have deleted the box, and
        // then neither control nor the window may be touched again.
        if (key == 0 || !::IsWindow(window))
            return 0;
        const ::LRESULT result = ::CallWindowProcW(original, window, message, wParam, lParam);
        // A one-line box does nothing with these; the window scrolls.
        if (key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT)
            control->form().scrollByKey(key);
        if (hasCharacter)
            ::SendMessageW(window, WM_CHAR, typed.wParam, typed.lParam);
        return result;
    }
    case WM_CHAR:
        if (!takeCharacter(editOf(*control), wParam) || !::IsWindow(window))
            return 0;
        break;
    case WM_GETOBJECT:
        // Zero means there is no answer of the control's own, and the EDIT control replies
        // instead.
        if (const ::LRESULT answer = answerGetObject(*control, wParam, lParam))
            return answer;
        break;
    case WM_SETFOCUS:
        // An EDIT control selects nothing when it takes the focus; only Tab
        // selects the whole text, when AutoSelect is on (TForm::Impl::tab).
        control->form().rememberFocus(window);
        break;
    default:
        break;
    }
    return ::CallWindowProcW(original, window, message, wParam, lParam);
}

TControl::Impl& box(const TEdit& edit) {
    return edit.impl();
}

} // namespace

TEdit::TEdit(TForm& owner) : TControl(owner) {
    // No border by default is set by setFrame; a selection stays when the
    // box loses the focus unless setHideSelection says otherwise.
    const ::HWND window =
        createChildWindow(owner, L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL | ES_NOHIDESEL);
    auto impl = std::make_unique<Impl>(*this, Impl::Kind::Edit, window);
    // The Impl has set the window property by now, so the new procedure finds its control from its
    // first message on.
    impl->editProcedure = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProcedure)));
    attach(std::move(impl));
}

TEdit::~TEdit() {
    // Called here rather than left to the base class, so that the window goes while the TEdit is
    // still whole.
    detach();
}

std::string TEdit::Text() const {
    const ::HWND window = box(*this).window();
    // One place more than the length, for the terminating null that GetWindowTextW writes: "abc"
    // takes 4 places and is cut back to the 3 copied.
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    const int length = ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(length));
    return cp936FromWide(text);
}

void TEdit::setText(const std::string& text) {
    ::SetWindowTextW(box(*this).window(), wideFromCp936(text).c_str());
}

void TEdit::setAutoSelect(bool on) {
    box(*this).autoSelect = on;
}

void TEdit::setHideSelection(bool on) {
    const ::HWND window = box(*this).window();
    LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE);
    style = on ? style & ~LONG_PTR{ES_NOHIDESEL} : style | ES_NOHIDESEL;
    ::SetWindowLongPtrW(window, GWL_STYLE, style);
}

void TEdit::setFrame(bool on) {
    const ::HWND window = box(*this).window();
    LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE);
    // Windows keeps the old frame measurements until SWP_FRAMECHANGED makes it work them out
    // again. Without a border the margins go too, so the text starts at the left edge.
    style = on ? style | WS_BORDER : style & ~LONG_PTR{WS_BORDER};
    ::SetWindowLongPtrW(window, GWL_STYLE, style);
    ::SetWindowPos(window, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (!on)
        ::SendMessageW(window, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
}

void TEdit::setFontColor(TColor color) {
    // The form reads this colour when the box asks for its colours in WM_CTLCOLOREDIT, so the box
    // must be repainted to show it.
    box(*this).fontColor = color;
    ::InvalidateRect(box(*this).window(), nullptr, TRUE);
}

} // namespace vantorel::platform
