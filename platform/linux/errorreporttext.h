#pragma once

#include <QString>

namespace vantorel::platform {

/// The error report's text (platform/errorreporttext.h) as Qt's text.
QString errorReportText(const QString& message);

/// The error report's title (platform/errorreporttext.h) for the program
/// file at `programPath`, lower-cased as Qt lower-cases.
QString errorReportTitle(const QString& programPath);

} // namespace vantorel::platform
