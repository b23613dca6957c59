#pragma once

#include "winapi.h"

namespace vantorel::platform {

class TForm;

/// Gives `form` a window handle, unique for the life of the process.
HWND registerWindow(TForm* form);
/// Forgets the handle of a window that is going away.
void unregisterWindow(HWND handle);
/// The window a handle stands for, or nullptr.
TForm* windowFromHandle(HWND handle);

/// The program's main window: the first form created that still exists, or nullptr.
TForm* mainForm();

/// The handle of the application's own window: it owns no form and takes no messages.
HWND applicationHandle();

} // namespace vantorel::platform
