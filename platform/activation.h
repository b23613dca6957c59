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
/// busy. The window is asked to be activated; where a Wayland compositor
/// does not activate it within a moment (one that only marks it urgent, or
/// refuses the token), it is hidden and shown again, which compositors
/// bring to the front as a new window. A window that had the keyboard at
/// any time in that moment is left as it is.
void activateForLaterStart(QWidget& window, const QByteArray& activationToken);

} // namespace vantorel::platform
