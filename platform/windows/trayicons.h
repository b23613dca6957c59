#pragma once

#include "platform/winapi.h"

namespace vantorel::platform {

/// The message that the shell sends to every top-level window when the
/// taskbar is made anew (Explorer started again): the icons were lost.
UINT taskbarCreatedMessage();

/// Adds again the tray icons of `window` that the taskbar lost.
void addTrayIconsAgain(HWND window);

} // namespace vantorel::platform
