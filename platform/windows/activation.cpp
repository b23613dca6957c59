#include "platform/activation.h"

#include "platform/tform.h"
#include "tformimpl.h"

namespace vantorel::platform {

bool onWayland() {
    return false;
}

void activateForLaterStart(TForm& form, const std::string&) {
    // The later start allowed this process to take the foreground
    // (AllowSetForegroundWindow) before it asked; the window comes forward
    // with the focus it had.
    const ::HWND window = form.impl().window();
    if (::IsIconic(window))
        ::ShowWindow(window, SW_RESTORE);
    ::SetForegroundWindow(window);
}

} // namespace vantorel::platform
