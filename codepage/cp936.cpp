/*
 * Lower-cases code page 936 text through tables and converts it to and from UTF-8. Lower-casing
 * walks the text a character at a time, so the second byte of a pair is never taken for a letter.
 * The set of bytes it can write is built from the same tables at compile time, so the two cannot
 * disagree. Conversion copies ASCII text as it stands and hands other text to a converter that
 * each thread keeps for each direction.
 */
#include "cp936.h"

#include "converter.h"
#include "cp936_lower_table.h"

#include <algorithm>
#include <array>

namespace vantorel::cp936 {

namespace {

constexpr bool isLeadByte(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}
// 0x7F is left out, so a lead byte before a DEL forms no pair.
constexpr bool isTrailByte(unsigned char byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFE);
}

constexpr std::array<unsigned char, 128> kAsciiLower = [] {
    std::array<unsigned char, 128> table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte)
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
        // A negative entry marks a lead byte with no table, so it must be tested before it is used
        // as an index.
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

// Only the low byte of each form is recorded: the assertion above ensures that the lead byte stays
// the same.
constexpr std::array<bool, 256> kLoweredBytes = [] {
    std::array<bool, 256> bytes{};
    for (std::size_t byte = 'a'; byte <= 'z'; ++byte)
        bytes[byte] = true;
    for (int table = 0; table < kLowerTableCount; ++table)
        for (const unsigned lower : kLowerTables[table])
            if (lower != 0)
                bytes[lower & 0xFF] = true;
    return bytes;
}();

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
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
            // Zero means no lower-case form, and the pair is copied whole: 81 41 stays 81 41,
            // though 0x41 alone would become 0x61.
            const unsigned lower = table < 0 ? 0 : kLowerTables[table][trail];
            to[i] = lower ? static_cast<unsigned char>(lower >> 8) : byte;
            to[i + 1] = lower ? static_cast<unsigned char>(lower & 0xFF) : trail;
            i += 2;
        } else {
            // A byte that begins no pair is copied and only it is passed over, so the next is read
            // on its own: 81 7F 41 becomes 81 7F 61.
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
    // Bytes below 0x80 are the same characters in both, and most texts (a
    // catalog name, a typed command) need no converter.
    if (isAscii(text))
        return std::string(text);
    // One per thread, because convert changes the state of the handle it works on.
    thread_local Converter decoder("UTF-8", "CP936");
    return decodeWith(decoder, text);
}

std::string fromUtf8(std::string_view text) {
    if (isAscii(text))
        return std::string(text);
    thread_local Converter encoder("CP936", "UTF-8");
    return encodeWith(encoder, text);
}

} // namespace vantorel::cp936
