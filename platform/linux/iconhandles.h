#pragma once

#include "platform/winapi.h"

#include <QIcon>

namespace vantorel::platform {

/// Gives `icon` a handle that the tray can draw, for the life of the process.
HICON registerIcon(const QIcon& icon);
/// The icon a handle stands for; a null icon for an unknown handle.
QIcon iconFromHandle(HICON handle);

} // namespace vantorel::platform
