#pragma once

// Data files as a Windows editor saves "Unicode": UTF-16 with a byte-order mark.

#include <string>
#include <string_view>

namespace vantorel::test {

/// The UTF-16 code units of `utf8`, which must be valid UTF-8.
inline std::u16string utf16Units(std::string_view utf8) {
    std::u16string units;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k)
            cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        i += length;
        if (cp < 0x10000) {
            units += static_cast<char16_t>(cp);
        } else {
            units += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return units;
}

/// `units` as the bytes of a file: little or big endian, after its mark
/// (FF FE or FE FF) when `withMark`.
inline std::string utf16Bytes(std::u16string_view units, bool bigEndian, bool withMark = true) {
    std::string bytes;
    for (const char16_t unit :
         withMark ? u"\uFEFF" + std::u16string(units) : std::u16string(units)) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

/// UTF-8 text saved as "Unicode" (UTF-16 little endian with its mark).
inline std::string utf16LeFile(std::string_view utf8) {
    return utf16Bytes(utf16Units(utf8), false);
}

/// UTF-8 text saved as "Unicode big endian" (UTF-16 big endian with its mark).
inline std::string utf16BeFile(std::string_view utf8) {
    return utf16Bytes(utf16Units(utf8), true);
}

} // namespace vantorel::test
