/*
 * Reduces text to single-spaced visible words in one pass over its UTF-8 characters. Each step
 * decodes one character, then either copies it, replaces an invalid byte, or notes a blank that is
 * written only when something visible follows.
 */
#include "visibletext.h"

#include <cstdint>

namespace bookmarks {
namespace {

/// The length of the UTF-8 character at the start of `text`, 0 when it is
/// not a valid one (overlong forms and surrogates included).
std::size_t validCharacterLength(std::string_view text, char32_t& code) {
    // Bytes are read as unsigned, since a plain char may be negative and fail the range tests.
    // `text` must not be empty.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u)
            return 0;
        // Each continuation byte adds six bits: C3 A9 gives 0x03, then 0x03 << 6 | 0x29 = 0xE9.
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    // E0 80 AF would decode to 0x2F, which fits one byte, so it is refused. Two-byte overlong
    // forms are already excluded by the lead starting at C2.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

bool becomesBlank(char32_t code) {
    return code < 0x20 || code == 0x7F || (code >= 0x80 && code <= 0xA0) || code == 0x2028 ||
           code == 0x2029 || code == 0xFEFF;
}

} // namespace

std::string visibleText(std::string_view text) {
    std::string visible;
    visible.reserve(text.size());
    // Holding the blank back drops it at both ends and merges runs: " a \t b " becomes "a b".
    bool blankPending = false;
    while (!text.empty()) {
        char32_t code = 0;
        std::size_t length = validCharacterLength(text, code);
        std::string_view character = text.substr(0, length);
        if (length == 0) {
            // Only one byte is skipped, so that a valid character after a broken one survives: E2
            // 82 41 gives two U+FFFD and "A".
            length = 1;
            character = "\xEF\xBF\xBD"; // U+FFFD
        } else if (code == ' ' || becomesBlank(code)) {
            blankPending = true;
            text.remove_prefix(length);
            continue;
        }
        if (blankPending && !visible.empty())
            visible += ' ';
        blankPending = false;
        visible += character;
        text.remove_prefix(length);
    }
    return visible;
}

} // namespace bookmarks
