#include "cp936.h"

#include "cp936_lower_table.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace vantorel::cp936 {

namespace {

constexpr bool isLeadByte(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}
constexpr bool isTrailByte(unsigned char byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFE);
}

constexpr std::array<unsigned char, 128> kAsciiLower = [] {
    std::array<unsigned char, 128> table{};
    for (int byte = 0; byte < 128; ++byte)
        table[byte] = static_cast<unsigned char>(byte >= 'A' && byte <= 'Z' ? byte + 32 : byte);
    return table;
}();

constexpr int kLowerTableCount = sizeof kLowerTables / sizeof kLowerTables[0];

/// Whether the table holds to what cp936.h promises about it: every lower-case
/// form keeps its lead byte, and second bytes change only among bytes from
/// 0x80 up. The searches in search.cpp rely on it.
constexpr bool lowerTableChangesOnlyHighSecondBytes() {
    for (int lead = 0; lead < 256; ++lead) {
        const int table = kLowerTableOfLead[lead];
        if (table < 0)
            continue;
        for (int trail = 0; trail < 256; ++trail) {
            const unsigned lower = kLowerTables[table][trail];
            if (lower != 0 && ((lower >> 8) != static_cast<unsigned>(lead) || trail < 0x80 ||
                               (lower & 0xFF) < 0x80))
                return false;
        }
    }
    return true;
}
static_assert(lowerTableChangesOnlyHighSecondBytes(),
              "the lower-case table changes a lead byte or a byte below 0x80");

constexpr std::array<bool, 256> kLoweredBytes = [] {
    std::array<bool, 256> bytes{};
    for (int byte = 'a'; byte <= 'z'; ++byte)
        bytes[byte] = true;
    for (int table = 0; table < kLowerTableCount; ++table)
        for (const unsigned lower : kLowerTables[table])
            if (lower != 0)
                bytes[lower & 0xFF] = true;
    return bytes;
}();

/// A converter between two encodings, closed when it goes out of scope.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("code page 936 converter unavailable");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    /// Converts as much of `in` as it can into `out`; returns false at a byte
    /// sequence it cannot convert, leaving `in` at that sequence.
    bool convert(std::string_view& in, std::string& out) {
        char* inPtr = const_cast<char*>(in.data());
        size_t inLeft = in.size();
        char chunk[1024];
        while (inLeft > 0) {
            char* outPtr = chunk;
            size_t outLeft = sizeof chunk;
            const size_t result = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(chunk, static_cast<size_t>(outPtr - chunk));
            if (result == static_cast<size_t>(-1) && errno != E2BIG) {
                in = std::string_view(inPtr, inLeft);
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
                return false;
            }
        }
        in = {};
        return true;
    }

private:
    iconv_t cd_;
};

/// Length of the UTF-8 sequence that `lead` begins, 1 for a stray byte.
size_t utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2)
        return 2;
    return 1;
}

/// `text` with every tag character (U+E0000..U+E007F, UTF-8 F3 A0 80..81 xx)
/// made "?": glibc's converter drops them without an error, but the code page
/// holds none of them.
std::string tagsReplaced(std::string_view text) {
    std::string replaced;
    size_t from = 0;
    for (size_t at = 0; (at = text.find("\xF3\xA0", at)) != std::string_view::npos; ++at) {
        if (at + 3 < text.size() && (text[at + 2] == '\x80' || text[at + 2] == '\x81') &&
            (static_cast<unsigned char>(text[at + 3]) & 0xC0) == 0x80) {
            replaced.append(text.substr(from, at - from)) += '?';
            from = at + 4;
        }
    }
    return replaced.append(text.substr(from));
}

} // namespace

void lowerCaseInto(std::string_view text, std::string& out) {
    out.resize(text.size());
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    auto* to = reinterpret_cast<unsigned char*>(out.data());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        const unsigned char byte = in[i];
        if (byte < 0x80) {
            to[i] = kAsciiLower[byte];
            ++i;
        } else if (isLeadByte(byte) && i + 1 < size && isTrailByte(in[i + 1])) {
            const unsigned char trail = in[i + 1];
            const int table = kLowerTableOfLead[byte];
            const unsigned lower = table < 0 ? 0 : kLowerTables[table][trail];
            to[i] = lower ? static_cast<unsigned char>(lower >> 8) : byte;
            to[i + 1] = lower ? static_cast<unsigned char>(lower & 0xFF) : trail;
            i += 2;
        } else {
            to[i] = byte;
            ++i;
        }
    }
}

std::string lowerCase(std::string_view text) {
    std::string lowered;
    lowerCaseInto(text, lowered);
    return lowered;
}

bool hasLowerForms(unsigned char lead) {
    return kLowerTableOfLead[lead] >= 0;
}

bool isLoweredByte(unsigned char byte) {
    return kLoweredBytes[byte];
}

std::string toUtf8(std::string_view text) {
    // Bytes below 0x80 are the same characters in both: a search turns every
    // catalog name into a file name, and most names need no converter.
    if (std::all_of(text.begin(), text.end(),
                    [](char byte) { return static_cast<unsigned char>(byte) < 0x80; }))
        return std::string(text);
    Converter decoder("UTF-8", "CP936");
    std::string utf8;
    utf8.reserve(text.size() * 3 / 2);
    while (!decoder.convert(text, utf8)) {
        utf8 += "\xEF\xBF\xBD";
        text.remove_prefix(1);
    }
    return utf8;
}

std::string fromUtf8(std::string_view text) {
    Converter encoder("CP936", "UTF-8");
    std::string encoded;
    encoded.reserve(text.size());
    std::string withoutTags;
    if (text.find("\xF3\xA0") != std::string_view::npos) {
        withoutTags = tagsReplaced(text);
        text = withoutTags;
    }
    while (!encoder.convert(text, encoded)) {
        encoded += '?';
        // Skip the character that could not be encoded, or a broken
        // sequence up to the first byte that cannot continue it.
        const size_t length = utf8SequenceLength(static_cast<unsigned char>(text.front()));
        size_t skip = 1;
        while (skip < length && skip < text.size() &&
               (static_cast<unsigned char>(text[skip]) & 0xC0) == 0x80)
            ++skip;
        text.remove_prefix(skip);
    }
    return encoded;
}

} // namespace vantorel::cp936
