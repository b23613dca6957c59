#include "platform/activation.h"

#include "platform/tform.h"
#include "tformimpl.h"

#include <string_view>

namespace vantorel::platform {

void activateForLaterStart(TForm& form, const LaterStart&) {
    // The later start allowed this process to take the foreground
    // (AllowSetForegroundWindow) before it asked; the window comes forward
    // with the focus it had.
    const ::HWND window = form.impl().window();
    if (::IsIconic(window))
        ::ShowWindow(window, SW_RESTORE);
    // A box the window owns lies above it: the box takes the foreground and
    // brings its owner along.
    ::SetForegroundWindow(::GetLastActivePopup(window));
}

void activateBoxForLaterStart(const LaterStart&) {
    // The program's windows are all of its one thread; a message box is a
    // dialog of the system's class.
    ::HWND box = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](::HWND window, ::LPARAM found) -> BOOL {
            wchar_t name[8] = {};
            ::GetClassNameW(window, name, 8);
            if (std::wstring_view(name) != L"#32770" || !::IsWindowVisible(window) ||
                !::IsWindowEnabled(window))
                return TRUE;
            *reinterpret_cast<::HWND*>(found) = window;
            return FALSE;
        },
        reinterpret_cast<::LPARAM>(&box));
    if (box)
        ::SetForegroundWindow(box);
}

} // namespace vantorel::platform
