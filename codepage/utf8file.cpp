#include "utf8file.h"

#include "cp936.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vantorel::cp936 {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

/// The first byte from 0x80 up in [at, end), or end.
///
/// Fast path for the ASCII that makes up most of any data file (addresses,
/// Latin titles, line ends): with SSE2, 16 bytes are tested a round by the
/// high bits movemask gathers; otherwise 8 bytes a round as one 64-bit word.
/// No alignment is needed. Decided by BM_Utf8RuleAscii in bench/utf8rulebench.cpp:
/// it passes over ASCII several times faster than byte by byte.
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
    std::string_view text(bytes, size);
    if (!isUtf8File(text))
        return size;
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    // Every character becomes at most as many bytes as it had: one byte
    // stays one, and the code page writes no character in more than two.
    const std::string decoded = fromUtf8(text);
    if (decoded.size() > size)
        throw std::logic_error("code page 936 text longer than its UTF-8 form");
    std::memcpy(bytes, decoded.data(), decoded.size());
    return decoded.size();
}

} // namespace vantorel::cp936
