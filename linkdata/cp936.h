#pragma once

#include <string>
#include <string_view>

namespace vantorel::cp936 {

/// Lower-cases code page 936 text into `out` (replacing its contents):
/// A-Z become a-z, double-byte capitals with a small form in the code page
/// (full-width Latin, Greek, Cyrillic, Roman numerals) become that form, and
/// every other byte stays. A double-byte character is never changed byte by
/// byte, and the length never changes.
void lowerCaseInto(std::string_view text, std::string& out);

/// The lower-case form of `text`, as lowerCaseInto.
std::string lowerCase(std::string_view text);

/// Decodes code page 936 bytes to UTF-8; bytes that form no character become U+FFFD.
std::string toUtf8(std::string_view text);

/// Encodes UTF-8 text to code page 936; characters it cannot hold, and
/// invalid UTF-8, become "?".
std::string fromUtf8(std::string_view text);

} // namespace vantorel::cp936
