#pragma once

#include <string>

class QWidget;

namespace vantorel::platform {

/// Brings the top-level `window`, shown, to the front with the keyboard
/// focus for a later start of the program, as activateForLaterStart does
/// for a form. The window is asked to be activated; where a Wayland
/// compositor does not activate it within a moment (one that only marks it
/// urgent, or refuses the token), it is hidden and shown again, which
/// compositors bring to the front as a new window. A window that had the
/// keyboard at any time in that moment is left as it is.
void activateForLaterStart(QWidget& window, const std::string& activationToken);

} // namespace vantorel::platform
