#pragma once

#include <QByteArray>

class QWidget;

namespace vantorel::platform {

/// Whether the program's windows are native Wayland windows: the compositor
/// then places them, keeps the work area to itself and tells nothing of a
/// minimize.
bool onWayland();

/// Brings the top-level `window`, shown, to the front with the keyboard
/// focus for a later start of the program. `activationToken` is that
/// start's token from the launcher, empty when it had none:
/// XDG_ACTIVATION_TOKEN on Wayland; on X11 the startup id, whose startup
/// sequence then ends here, so that the launcher stops showing the start as
/// busy. The window is asked to be activated; where the window system does
/// not activate it within a moment (a compositor that only marks it urgent,
/// a window on another workspace), it is hidden and shown again, which
/// every window system brings to the front as a new window.
void activateForLaterStart(QWidget& window, const QByteArray& activationToken);

} // namespace vantorel::platform
