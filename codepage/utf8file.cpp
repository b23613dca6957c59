#include "utf8file.h"

#include "cp936.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace vantorel::cp936 {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

/// The length of the valid UTF-8 character at `at`, or 0 when the bytes
/// there form none (overlong forms, surrogates and code points past
/// U+10FFFF are not valid).
std::size_t characterLength(const unsigned char* at, const unsigned char* end) {
    const unsigned char lead = at[0];
    const auto left = static_cast<std::size_t>(end - at);
    if (lead < 0x80)
        return 1;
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

} // namespace

bool isUtf8File(std::string_view bytes) {
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* end = at + bytes.size();
    if (bytes.starts_with(kByteOrderMark))
        at += kByteOrderMark.size();
    bool wide = false; // a character of three or four bytes was seen
    while (at < end) {
        if (*at < 0x80) {
            ++at;
            continue;
        }
        const std::size_t length = characterLength(at, end);
        if (length == 0)
            return false;
        wide = wide || length >= 3;
        at += length;
    }
    return wide;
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
