#pragma once

#include "laterstart.h"

namespace vantorel::platform {

class TForm;

/// Brings `form`, shown, to the front with the keyboard focus for the later
/// start `start` of the program; a modal box open over it (an error report)
/// comes forward above it and keeps the focus. What the start brought from
/// its launcher is used up here: a launcher that shows the start as busy
/// stops doing so.
void activateForLaterStart(TForm& form, const LaterStart& start);

/// For a later start that arrives before the main window is made: brings
/// the program's open modal box (the error report of its start-up) to the
/// front with the keyboard focus; does nothing when no box is open.
void activateBoxForLaterStart(const LaterStart& start);

} // namespace vantorel::platform
