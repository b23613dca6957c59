#pragma once

class QWidget;

namespace vantorel::platform {

/// Whether the window manager holds the top-level `window` minimized, as
/// its WM_STATE says (Iconic); true where the window is no X11 window.
/// Qt takes a window that was minimized when it was hidden for minimized
/// still once it is shown again, until the window manager writes WM_STATE
/// anew; KWin first writes _NET_WM_STATE, and Qt then reports a minimize
/// that no one made.
bool iconicWhereX11(const QWidget& window);

} // namespace vantorel::platform
