#pragma once

#include <string>
#include <string_view>

namespace bookmarks {

// A member file's name is its catalog name, which the catalog stores without
// blanks and in code page 936, and a file name on every system. So a name
// made from a source (a file's name, a browser's, a profile's) keeps Latin
// letters (in lower case, so that Windows and Linux name the same file),
// digits, "-", "_", "." and the characters of code page 936 beyond ASCII;
// every other character becomes "_"; leading and trailing dots and "_" go.
// Names the program's own files have (vtsy, vtwzk, vtml) and names Windows
// keeps for devices (con, nul, com1 ...) get "-bookmarks" added; an empty
// name becomes "bookmarks".

/// The member name (UTF-8, without ".txt") made from `text` (UTF-8).
std::string memberNameFrom(std::string_view text);

} // namespace bookmarks
