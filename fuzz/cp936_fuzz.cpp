// Fuzzes the code page 936 lower-casing and conversions.
//
// At start every one- and two-byte code is decoded on its own; that gives the
// code page as a table, against which the whole-text results are checked:
// - lowerCase keeps the length, maps ASCII A-Z to a-z, changes a double-byte
//   character only to its lower-case form from the generated table, and
//   leaves every other byte;
// - toUtf8 gives valid UTF-8: each character decoded, each byte that begins
//   none U+FFFD;
// - text that toUtf8 decodes without U+FFFD comes back byte for byte from
//   fromUtf8 (up to characters the code page maps many-to-one: none in
//   glibc's table, but the check allows for them);
// - fromUtf8 encodes each character of valid UTF-8 as the code page's code
//   or "?", keeps the ASCII of any bytes, and always gives valid code page 936.
// The input is used as it stands and, read three bytes to a code point, as
// valid UTF-8 covering all of Unicode.

#include "fuzzsupport.h"

#include "codepage/cp936.h"
#include "codepage/cp936_lower_table.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantorel::fuzz {
namespace {

const std::string kReplacement = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

bool isLead(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}
bool isTrail(unsigned char byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFE);
}

/// The code page, learned one character at a time.
struct CodePage {
    std::array<std::string, 256> single;    ///< UTF-8 of each one-byte code, empty if none
    std::vector<std::string> pair;          ///< UTF-8 of each two-byte code (lead << 8 | trail)
    std::map<char32_t, std::string> encode; ///< the code fromUtf8 gives for a code point
    int manyToOne = 0;                      ///< codes whose character has another code

    CodePage() : pair(65536) {
        std::map<char32_t, std::vector<std::string>> codesOf;
        auto learn = [&](const std::string& code, std::string& utf8) {
            const std::string decoded = cp936::toUtf8(code);
            const auto cps = decodeUtf8(decoded);
            check(cps.has_value(), "toUtf8 gave invalid UTF-8 for one character");
            if (decoded.find(kReplacement) != std::string::npos)
                return;
            check(cps->size() == 1, "one code decoded to several characters");
            utf8 = decoded;
            codesOf[cps->front()].push_back(code);
        };
        for (std::size_t byte = 0; byte < 256; ++byte)
            learn(std::string(1, static_cast<char>(byte)), single[byte]);
        for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
            for (unsigned trail = 0; trail < 256; ++trail)
                learn(std::string{static_cast<char>(lead), static_cast<char>(trail)},
                      pair[lead << 8 | trail]);
        for (const auto& [cp, codes] : codesOf) {
            const std::string chosen = cp936::fromUtf8(utf8Of(cp));
            check(std::find(codes.begin(), codes.end(), chosen) != codes.end(),
                  "fromUtf8 gave a code that does not decode to the character");
            encode[cp] = chosen;
            manyToOne += static_cast<int>(codes.size()) - 1;
        }
        for (std::size_t byte = 0; byte < 0x80; ++byte)
            check(single[byte] == std::string(1, static_cast<char>(byte)), "ASCII is not itself");
        check(encode.count(0xFFFD) == 0, "a code decodes to U+FFFD");
    }

    /// The UTF-8 of the code at `text[i]`, and its length in bytes (0: none).
    std::pair<std::string, std::size_t> at(std::string_view text, std::size_t i) const {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (i + 1 < text.size()) {
            const std::string& two = pair[lead * 256u + static_cast<unsigned char>(text[i + 1])];
            if (!two.empty())
                return {two, 2};
        }
        return {single[lead], single[lead].empty() ? 0 : 1};
    }
};

/// The lower-case form of a double-byte character from the generated table, or 0.
unsigned tableLower(unsigned char lead, unsigned char trail) {
    const int table = cp936::kLowerTableOfLead[lead];
    return table < 0 ? 0 : cp936::kLowerTables[table][trail];
}

/// Checks the generated table against the code page: every entry maps a
/// character to another one of the code page, which has no lower form itself.
void checkLowerTable(const CodePage& page) {
    int entries = 0;
    for (unsigned lead = 0; lead < 256; ++lead) {
        for (unsigned trail = 0; trail < 256; ++trail) {
            const unsigned lower =
                tableLower(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
            if (lower == 0)
                continue;
            ++entries;
            check(isLead(static_cast<unsigned char>(lead)) &&
                      isTrail(static_cast<unsigned char>(trail)),
                  "the lower-case table maps a byte pair that is no character");
            check(!page.pair[lead << 8 | trail].empty() && !page.pair[lower].empty(),
                  "the lower-case table maps from or to a code outside the code page");
            check(page.pair[lead << 8 | trail] != page.pair[lower],
                  "the lower-case table maps a character to itself");
            check(tableLower(static_cast<unsigned char>(lower >> 8),
                             static_cast<unsigned char>(lower & 0xFF)) == 0,
                  "a lower-case form has a lower-case form");
        }
    }
    for (unsigned letter = 0; letter < 26; ++letter) // full-width A-Z
        check(tableLower(0xA3, static_cast<unsigned char>(0xC1 + letter)) == 0xA3E1 + letter,
              "a full-width capital has not its small form");
    check(entries > 26, "the lower-case table is nearly empty");
}

void checkLowerCase(std::string_view text) {
    const std::string lowered = cp936::lowerCase(text);
    check(lowered.size() == text.size(), "lowerCase changed the length");
    std::string expected(text);
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (isLead(byte) && i + 1 < text.size() &&
            isTrail(static_cast<unsigned char>(text[i + 1]))) {
            if (const unsigned lower = tableLower(byte, static_cast<unsigned char>(text[i + 1]))) {
                expected[i] = static_cast<char>(lower >> 8);
                expected[i + 1] = static_cast<char>(lower & 0xFF);
            }
            i += 2;
            continue;
        }
        if (byte >= 'A' && byte <= 'Z')
            expected[i] = static_cast<char>(byte + 32);
        ++i;
    }
    check(lowered == expected, "lowerCase changed a byte other than by the case mapping");
    check(cp936::lowerCase(lowered) == lowered, "lowerCase of lower-case text changed it");
    std::string reused(text.size() % 7 * 5, 'Q'); // lowerCaseInto replaces what was there
    cp936::lowerCaseInto(text, reused);
    check(reused == lowered, "lowerCaseInto differs from lowerCase");
}

/// Checks toUtf8 and, for text it decodes whole, the way back.
void checkDecode(const CodePage& page, std::string_view text) {
    const std::string utf8 = cp936::toUtf8(text);
    check(decodeUtf8(utf8).has_value(), "toUtf8 gave invalid UTF-8");
    std::string expected;
    std::string canonical; // the text with each character in the code fromUtf8 gives
    bool whole = true;
    for (std::size_t i = 0; i < text.size();) {
        const auto [character, length] = page.at(text, i);
        if (length == 0) {
            expected += kReplacement;
            whole = false;
            ++i;
            continue;
        }
        expected += character;
        canonical += page.encode.at(decodeUtf8(character)->front());
        i += length;
    }
    check(utf8 == expected, "toUtf8 differs from the code page, character by character");
    check(whole == (utf8.find(kReplacement) == std::string::npos),
          "U+FFFD where text decoded whole");
    if (whole)
        check(cp936::fromUtf8(utf8) == canonical, "decoding and encoding again changed the text");
}

/// Checks fromUtf8 on any bytes: valid code page 936 out, the ASCII in order.
void checkEncodeAnyBytes(const CodePage& page, std::string_view text) {
    const std::string encoded = cp936::fromUtf8(text);
    std::string asciiIn;
    for (const char byte : text)
        if (static_cast<unsigned char>(byte) < 0x80 && byte != '?')
            asciiIn += byte;
    std::string asciiOut;
    for (std::size_t i = 0; i < encoded.size();) {
        const auto [character, length] = page.at(encoded, i);
        check(length != 0, "fromUtf8 gave bytes outside the code page");
        if (length == 1 && static_cast<unsigned char>(encoded[i]) < 0x80 && encoded[i] != '?')
            asciiOut += encoded[i];
        i += length;
    }
    check(asciiOut == asciiIn, "fromUtf8 lost, added or moved ASCII");
}

/// Checks fromUtf8 on valid UTF-8 exactly: each character its code or "?".
void checkEncodeValid(const CodePage& page, const std::vector<char32_t>& cps) {
    std::string utf8;
    std::string expected;
    for (const char32_t cp : cps) {
        utf8 += utf8Of(cp);
        const auto found = page.encode.find(cp);
        expected += found == page.encode.end() ? "?" : found->second;
    }
    check(cp936::fromUtf8(utf8) == expected, "fromUtf8 of valid UTF-8 differs from the code page");
}

/// The input read three bytes to a code point: the first byte picks the plane.
std::vector<char32_t> codePointsOf(const std::uint8_t* data, std::size_t size) {
    std::vector<char32_t> cps;
    for (std::size_t i = 0; i + 3 <= size; i += 3) {
        char32_t cp = static_cast<char32_t>(data[i] % 17) << 16 |
                      static_cast<char32_t>(data[i + 1]) << 8 | data[i + 2];
        if (cp >= 0xD800 && cp <= 0xDFFF)
            cp ^= 0x800; // no surrogates in UTF-8
        cps.push_back(cp);
    }
    return cps;
}

} // namespace
} // namespace vantorel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantorel::fuzz;
    static const CodePage page = [] {
        CodePage learned;
        checkLowerTable(learned);
        std::fprintf(stderr, "code page 936: %zu characters, %d mapped many-to-one\n",
                     learned.encode.size(), learned.manyToOne);
        return learned;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkLowerCase(text);
    checkDecode(page, text);
    checkEncodeAnyBytes(page, text);
    if (const auto cps = decodeUtf8(text))
        checkEncodeValid(page, *cps);
    checkEncodeValid(page, codePointsOf(data, size));
    return 0;
}
