#pragma once

#include <string>

namespace vantorel::platform {

class TForm;

/// Whether the program's windows are native Wayland windows: the compositor
/// then places them, keeps the work area to itself and gives a minimized
/// window back to nobody but the user. False on every other window system.
bool onWayland();

/// Brings `form`, shown, to the front with the keyboard focus for a later
/// start of the program; a modal box open over it (an error report) comes
/// forward above it and keeps the focus. `activationToken` is that start's
/// token from the launcher, empty when it had none: XDG_ACTIVATION_TOKEN on
/// Wayland; on X11 the startup id, whose startup sequence then ends here, so
/// that the launcher stops showing the start as busy.
void activateForLaterStart(TForm& form, const std::string& activationToken);

/// For a later start that arrives before the main window is made: brings
/// the program's open modal box (the error report of its start-up) to the
/// front with the keyboard focus; does nothing when no box is open.
void activateBoxForLaterStart(const std::string& activationToken);

} // namespace vantorel::platform
