#pragma once

#include <exception>
#include <functional>
#include <string_view>

namespace vantorel::platform {

/// Shows the error report for an exception that ended an event handler: a
/// modal box with the error icon and a single OK button, owned by the main
/// window when that is on screen and wide enough to show its title whole.
/// The exception's message is code page 936.
void ShowException(const std::exception& error);

/// What a message tells: the outcome of something the user asked for, or
/// why it failed.
enum class MessageKind { Information, Error };

/// Shows `utf8Text` as it stands (UTF-8, since it may name any file) in the
/// error report's box, with the information icon for
/// MessageKind::Information; stands alone where the main window is not on
/// screen, as before it is made. Returns once the user has closed it.
void ShowMessage(MessageKind kind, std::string_view utf8Text);

/// Runs an event handler; an exception that escapes it is reported and the
/// program goes on with the next event.
void RunHandler(const std::function<void()>& handler);

} // namespace vantorel::platform
