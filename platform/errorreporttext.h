#pragma once

#include <string>
#include <string_view>

namespace vantorel::platform {

/// The error report's text: `message` (UTF-8) with "." appended when the
/// code of its last character is above that of ".". The last byte decides:
/// every byte of a character beyond ASCII is above it.
std::string errorReportText(std::string message);

/// The system's lower-casing of UTF-8 text, every letter.
using LowerCase = std::string (*)(std::string_view utf8);

/// The error report's title, the application's: the program file's name
/// `fileName` (UTF-8, its folder already taken off by the system's rules)
/// cut at its first ".", every letter after the first in lower case.
std::string errorReportTitle(std::string_view fileName, LowerCase lowerCase);

} // namespace vantorel::platform
