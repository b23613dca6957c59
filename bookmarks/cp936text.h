#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bookmarks {

/// `utf8` in code page 936, or nothing when a character of it is not in the
/// code page (or the text is not valid UTF-8): unlike cp936::fromUtf8, which
/// writes "?" for such a character, nothing is lost unnoticed.
std::optional<std::string> toCp936Exactly(std::string_view utf8);

} // namespace bookmarks
