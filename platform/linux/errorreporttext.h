#pragma once

#include <QString>

namespace vantorel::platform {

/// The text of the error report: the message with "." appended when its
/// last character's code is above that of ".".
QString errorReportText(const QString& message);

/// The title of the error report: the program file's name without its
/// folder, cut at its first ".", every letter after the first in lower case.
QString errorReportTitle(const QString& programPath);

} // namespace vantorel::platform
