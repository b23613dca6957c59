// The converter's uses that every system shares; Converter itself is the
// system's (posix/converter.cpp, windows/converter.cpp).

#include "converter.h"

#include <cstdio>

namespace vantorel::cp936 {

namespace {

const std::string_view kReplacementCharacter = "\xEF\xBF\xBD"; // U+FFFD

/// Length of the UTF-8 sequence that `lead` begins, 1 for a stray byte.
std::size_t utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2)
        return 2;
    return 1;
}

/// The bytes of the character or broken sequence at the start of `text`,
/// which is not empty: its lead byte and the continuation bytes that follow
/// it, up to the length the lead byte announces.
std::size_t utf8CharacterSize(std::string_view text) {
    const std::size_t length = utf8SequenceLength(static_cast<unsigned char>(text.front()));
    std::size_t size = 1;
    while (size < length && size < text.size() &&
           (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80)
        ++size;
    return size;
}

/// `text` with every tag character (U+E0000..U+E007F, UTF-8 F3 A0 80..81 xx)
/// made "?": glibc's converter drops them without an error, but the code page
/// holds none of them.
std::string tagsReplaced(std::string_view text) {
    std::string replaced;
    std::size_t from = 0;
    for (std::size_t at = 0; (at = text.find("\xF3\xA0", at)) != std::string_view::npos; ++at) {
        if (at + 3 < text.size() && (text[at + 2] == '\x80' || text[at + 2] == '\x81') &&
            (static_cast<unsigned char>(text[at + 3]) & 0xC0) == 0x80) {
            replaced.append(text.substr(from, at - from)) += '?';
            from = at + 4;
        }
    }
    return replaced.append(text.substr(from));
}

} // namespace

void Converter::sayClosed(const char* to, const char* from) {
    std::fprintf(stderr,
                 "vantorel: the system has no converter from %s to %s; text beyond ASCII "
                 "is shown as replacement characters\n",
                 from, to);
}

std::string decodeWith(Converter& decoder, std::string_view text) {
    std::string utf8;
    utf8.reserve(text.size() * 3 / 2);
    if (!decoder.isOpen()) {
        for (const char byte : text)
            utf8 += static_cast<unsigned char>(byte) < 0x80 ? std::string_view(&byte, 1)
                                                            : kReplacementCharacter;
        return utf8;
    }
    while (!decoder.convert(text, utf8)) {
        utf8 += kReplacementCharacter;
        text.remove_prefix(1);
    }
    return utf8;
}

std::string encodeWith(Converter& encoder, std::string_view text) {
    std::string encoded;
    encoded.reserve(text.size());
    if (!encoder.isOpen()) {
        while (!text.empty()) {
            const bool ascii = static_cast<unsigned char>(text.front()) < 0x80;
            encoded += ascii ? text.front() : '?';
            text.remove_prefix(ascii ? 1 : utf8CharacterSize(text));
        }
        return encoded;
    }
    std::string withoutTags;
    if (text.find("\xF3\xA0") != std::string_view::npos) {
        withoutTags = tagsReplaced(text);
        text = withoutTags;
    }
    // Skip each character that cannot be encoded, or a broken sequence up
    // to the first byte that cannot continue it.
    while (!encoder.convert(text, encoded)) {
        encoded += '?';
        text.remove_prefix(utf8CharacterSize(text));
    }
    return encoded;
}

} // namespace vantorel::cp936
