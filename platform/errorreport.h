#pragma once

#include <exception>
#include <functional>

namespace vantorel::platform {

/// Shows the error report for an exception that ended an event handler: a
/// modal box with the error icon and a single OK button, owned by the main
/// window when that is on screen and wide enough to show its title whole.
/// The exception's message is code page 936.
void ShowException(const std::exception& error);

/// Runs an event handler; an exception that escapes it is reported and the
/// program goes on with the next event.
void RunHandler(const std::function<void()>& handler);

} // namespace vantorel::platform
