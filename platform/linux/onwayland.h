#pragma once

namespace vantorel::platform {

/// Whether the program's windows are native Wayland windows: the compositor
/// then places them, keeps the work area to itself and gives a minimized
/// window back to nobody but the user. False on every other window system.
bool onWayland();

} // namespace vantorel::platform
