#include "utf8file.h"

#include "cp936.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vantorel::cp936 {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

/// The first byte from 0x80 up in [at, end), or end.
///
/// Fast path for the ASCII that makes up most of any data file (addresses,
/// Latin titles, line ends): with SSE2, 16 bytes are tested a round by the
/// high bits movemask gathers; otherwise 8 bytes a round as one 64-bit word.
/// No alignment is needed. Several times faster over ASCII than a loop byte
/// by byte (docs/decisions.md).
const unsigned char* skipAscii(const unsigned char* at, const unsigned char* end) {
#if defined(__SSE2__)
    for (; end - at >= 16; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        if (const auto high = static_cast<unsigned>(_mm_movemask_epi8(bytes)); high != 0)
            return at + std::countr_zero(high);
    }
#else
    for (; end - at >= 8; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        if ((word & 0x8080808080808080u) != 0)
            break; // the byte is found below, at most 7 bytes on
    }
#endif
    while (at < end && *at < 0x80)
        ++at;
    return at;
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

/// The length of the valid UTF-8 character that begins with `at[0]`, a byte
/// from 0x80 up, or 0 when the bytes there form none: overlong forms,
/// surrogates and code points past U+10FFFF are not valid.
std::size_t characterLength(const unsigned char* at, const unsigned char* end) {
    const unsigned char lead = at[0];
    const auto left = static_cast<std::size_t>(end - at);
    if (lead >= 0xC2 && lead <= 0xDF)
        return left >= 2 && isContinuation(at[1]) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3 || !isContinuation(at[1]) || !isContinuation(at[2]))
            return 0;
        if ((lead == 0xE0 && at[1] < 0xA0) || (lead == 0xED && at[1] >= 0xA0))
            return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4 || !isContinuation(at[1]) || !isContinuation(at[2]) || !isContinuation(at[3]))
            return 0;
        if ((lead == 0xF0 && at[1] < 0x90) || (lead == 0xF4 && at[1] >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}

/// The code point of the valid UTF-8 character of `length` bytes, two to
/// four, at `at`.
char32_t codePointAt(const unsigned char* at, std::size_t length) {
    char32_t cp = at[0] & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k)
        cp = cp << 6 | (at[k] & 0x3Fu);
    return cp;
}

/// The code page 936 code of every character of the Basic Multilingual
/// Plane from U+0080 up, or 0 where the code page has none: a code below
/// 0x100 is one byte, any other two, the lead byte high. (The code page has
/// no character past U+FFFF.) Learned once from the system's converter, by
/// decoding every code of the code page in one call, so that a file is
/// converted as fromUtf8 converts text, but without a converter call per
/// character.
const std::vector<std::uint16_t>& encodeTable() {
    static const std::vector<std::uint16_t> table = [] {
        // Each code on a line of its own: a line of one character other than
        // U+FFFD is a code's character.
        std::vector<std::uint16_t> codes;
        std::string lines;
        for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
            codes.push_back(static_cast<std::uint16_t>(byte));
            (lines += static_cast<char>(byte)) += '\n';
        }
        for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
            for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
                codes.push_back(static_cast<std::uint16_t>(lead << 8 | trail));
                ((lines += static_cast<char>(lead)) += static_cast<char>(trail)) += '\n';
            }
        const std::string decoded = toUtf8(lines);
        std::vector<std::uint16_t> learned(0x10000, 0);
        std::size_t start = 0;
        for (const std::uint16_t code : codes) {
            const std::size_t end = decoded.find('\n', start);
            const std::string_view character(decoded.data() + start, end - start);
            start = end + 1;
            const auto* at = reinterpret_cast<const unsigned char*>(character.data());
            if (character.empty() || character == "\xEF\xBF\xBD" ||
                characterLength(at, at + character.size()) != character.size())
                continue;
            const char32_t cp = codePointAt(at, character.size());
            if (cp < 0x80 || cp > 0xFFFF)
                continue;
            if (learned[cp] == 0) {
                learned[cp] = code;
                continue;
            }
            // Two codes of one character: the code fromUtf8 writes.
            const std::string chosen = fromUtf8(character);
            learned[cp] = static_cast<std::uint16_t>(
                chosen.size() == 1 ? static_cast<unsigned char>(chosen[0])
                                   : static_cast<unsigned char>(chosen[0]) << 8 |
                                         static_cast<unsigned char>(chosen[1]));
        }
        return learned;
    }();
    return table;
}

/// Writes the code page 936 form of the character `cp` at `out`, through
/// `table` (encodeTable), and gives the byte after it: ASCII as it stands,
/// any other character as its one or two bytes, or "?" where the code page
/// has none. The one rule of both conversions.
unsigned char* putCharacter(unsigned char* out, char32_t cp,
                            const std::vector<std::uint16_t>& table) {
    if (cp < 0x80) {
        *out++ = static_cast<unsigned char>(cp);
        return out;
    }
    const std::uint16_t code = cp <= 0xFFFF ? table[cp] : 0;
    if (code == 0) {
        *out++ = '?';
    } else if (code < 0x100) {
        *out++ = static_cast<unsigned char>(code);
    } else {
        *out++ = static_cast<unsigned char>(code >> 8);
        *out++ = static_cast<unsigned char>(code & 0xFF);
    }
    return out;
}

/// The UTF-16 code unit of two bytes at `at`, in the file's byte order.
char16_t unitAt(const unsigned char* at, bool bigEndian) {
    return static_cast<char16_t>(bigEndian ? at[0] << 8 | at[1] : at[1] << 8 | at[0]);
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool hasUtf16Mark(std::string_view bytes) {
    return bytes.starts_with(kUtf16LittleEndianMark) || bytes.starts_with(kUtf16BigEndianMark);
}

/// True when the valid character of `length` bytes at `at` lies from U+0800
/// up and is not U+FEFF.
bool isWide(const unsigned char* at, std::size_t length) {
    return length >= 3 && !(at[0] == 0xEF && at[1] == 0xBB && at[2] == 0xBF);
}

} // namespace

bool isUtf8File(std::string_view bytes) {
    if (bytes.starts_with(kByteOrderMark))
        bytes.remove_prefix(kByteOrderMark.size());
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* end = at + bytes.size();
    bool wide = false; // a character from U+0800 up, other than U+FEFF, was seen
    for (;;) {
        at = skipAscii(at, end);
        if (at == end)
            return wide;
        const std::size_t length = characterLength(at, end);
        if (length == 0)
            return false;
        wide = wide || isWide(at, length);
        at += length;
    }
}

std::size_t decodeUtf8File(char* bytes, std::size_t size) {
    if (!isUtf8File(std::string_view(bytes, size)))
        return size;
    const std::vector<std::uint16_t>& table = encodeTable();
    auto* in = reinterpret_cast<unsigned char*>(bytes);
    const unsigned char* end = in + size;
    if (std::string_view(bytes, size).starts_with(kByteOrderMark))
        in += kByteOrderMark.size();
    // Written over the bytes read: every character becomes at most as many
    // bytes as it had (the code page writes none in more than two, and a
    // two-byte character in no more), so `out` never passes `in`.
    auto* out = reinterpret_cast<unsigned char*>(bytes);
    while (in < end) {
        const unsigned char* ascii = skipAscii(in, end);
        const auto run = static_cast<std::size_t>(ascii - in);
        std::memmove(out, in, run);
        out += run;
        in += run;
        if (in == end)
            break;
        const std::size_t length = characterLength(in, end);
        out = putCharacter(out, codePointAt(in, length), table);
        in += length;
    }
    return static_cast<std::size_t>(out - reinterpret_cast<unsigned char*>(bytes));
}

bool isUtf16File(std::string_view bytes) {
    if (!hasUtf16Mark(bytes) || bytes.size() % 2 != 0)
        return false;
    const bool bigEndian = bytes.starts_with(kUtf16BigEndianMark);
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data()) + 2;
    const unsigned char* end = reinterpret_cast<const unsigned char*>(bytes.data()) + bytes.size();
    for (; at < end; at += 2) {
        const char16_t unit = unitAt(at, bigEndian);
        if (isHighSurrogate(unit)) {
            at += 2;
            if (at == end || !isLowSurrogate(unitAt(at, bigEndian)))
                return false;
        } else if (isLowSurrogate(unit)) {
            return false;
        }
    }
    return true;
}

std::size_t decodeUtf16File(char* bytes, std::size_t size) {
    if (!isUtf16File(std::string_view(bytes, size)))
        return size;
    const bool bigEndian = std::string_view(bytes, size).starts_with(kUtf16BigEndianMark);
    const std::vector<std::uint16_t>& table = encodeTable();
    auto* out = reinterpret_cast<unsigned char*>(bytes);
    const unsigned char* in = out + 2;
    const unsigned char* end = out + size;
    // Written over the bytes read: a unit of two bytes becomes at most two,
    // a surrogate pair of four one "?", so `out` never passes `in`.
    while (in < end) {
        char32_t cp = unitAt(in, bigEndian);
        in += 2;
        if (isHighSurrogate(static_cast<char16_t>(cp))) {
            cp = 0x10000 + ((cp - 0xD800) << 10 | (unitAt(in, bigEndian) - 0xDC00u));
            in += 2;
        }
        out = putCharacter(out, cp, table);
    }
    return static_cast<std::size_t>(out - reinterpret_cast<unsigned char*>(bytes));
}

std::size_t decodeUnicodeFile(char* bytes, std::size_t size) {
    if (hasUtf16Mark(std::string_view(bytes, size)))
        return decodeUtf16File(bytes, size);
    return decodeUtf8File(bytes, size);
}

} // namespace vantorel::cp936
