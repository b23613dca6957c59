/*
 * Runs the thread's message queue; quitMessageLoop posts WM_QUIT, which ends runMessageLoop and
 * carries the status in wParam.
 */
#include "messageloop.h"

#include "platform/winapi.h"

namespace vantorel::platform {

int runMessageLoop() {
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

void quitMessageLoop(int status) {
    ::PostQuitMessage(status);
}

} // namespace vantorel::platform
