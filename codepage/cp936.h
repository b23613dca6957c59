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

// What lower-casing can change, for searches that test raw text first and
// lower-case only where it can matter. Lower-casing never changes a lead
// byte, and in a double-byte character it changes only a second byte from
// 0x80 up into another byte from 0x80 up.

/// True when some double-byte character beginning with `lead` has a lower-case form.
bool hasLowerForms(unsigned char lead);

/// True when lower-casing can write `byte` in place of another byte: a-z,
/// and the second bytes of the lower-case double-byte forms.
bool isLoweredByte(unsigned char byte);

/// Decodes code page 936 bytes to UTF-8; bytes that form no character become U+FFFD.
std::string toUtf8(std::string_view text);

/// Encodes UTF-8 text to code page 936; characters it cannot hold, and
/// invalid UTF-8, become "?".
std::string fromUtf8(std::string_view text);

} // namespace vantorel::cp936
