#pragma once

#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace vantorel::platform {

/// The text of the error report: the message with "." appended when its
/// last character's code is above that of ".".
QString errorReportText(const QString& message);

/// The title of the error report: the program file's name without its
/// folder, cut at its first ".", every letter after the first in lower case.
QString errorReportTitle(const QString& programPath);

/// Shows the error report for an exception that ended an event handler: a
/// modal box with the error icon and a single OK button, owned by the main
/// window when that is on screen and wide enough to show its title whole.
void ShowException(const std::exception& error);

/// Runs an event handler; an exception that escapes it is reported and the
/// program goes on with the next event.
void RunHandler(const std::function<void()>& handler);

} // namespace vantorel::platform
