#pragma once

#include "platform/winapi.h"

#include <cstdint>

// What each backend does behind the shell and tray calls of
// platform/shell.cpp and platform/trayicon.cpp, which first hand a call to a
// test's replacement and check what every system checks alike, and behind
// the window registry of platform/handles.cpp. The headers of this folder
// are the backends' side of the interface, not for the window code: it
// calls the functions of platform/shell.h, trayicon.h and handles.h.
namespace vantorel::platform {
class TForm;
} // namespace vantorel::platform

namespace vantorel::platform::backend {

/// Opens what ShellExecuteA was asked to; the texts are code page 936, and
/// any of them may be null.
std::intptr_t shellExecute(HWND owner, const char* operation, const char* file,
                           const char* parameters, const char* directory, int showCommand);

/// Adds or removes the tray icon of a record of the right size: one not
/// added yet (add) or one added and not deleted (delete).
bool addTrayIcon(const NotifyIconData& data);
bool deleteTrayIcon(const NotifyIconData& data);

/// Makes the system's window for `form`, where the system makes one, and
/// gives its handle, unique for the life of the process.
HWND newWindowHandle(TForm& form);

} // namespace vantorel::platform::backend
