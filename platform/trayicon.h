#pragma once

#include "winapi.h"

#include <functional>
#include <vector>

namespace vantorel::platform {

/// Adds (NIM_ADD) or removes (NIM_DELETE) the tray icon that the record's
/// hWnd and uID name. An added icon shows the record's icon and tip and
/// sends its mouse events to hWnd as uCallbackMessage messages, the mouse
/// message in lParam. Returns false when the record is not 88 bytes long,
/// when there is no tray, when the icon is already there (add) or not there
/// (delete).
bool Shell_NotifyIconA(std::uint32_t message, const NotifyIconData& data);

/// Replaces what Shell_NotifyIconA does (tests record the records); an empty
/// function restores the real one. Returns the previous replacement.
using NotifyIconHandler = std::function<bool(std::uint32_t, const NotifyIconData&)>;
NotifyIconHandler setNotifyIconHandler(NotifyIconHandler handler);

/// The records of the icons of `window` that Shell_NotifyIconA added and has
/// not deleted, as they were added.
std::vector<NotifyIconData> addedTrayIcons(HWND window);

} // namespace vantorel::platform
