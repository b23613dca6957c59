// Fuzzes the UTF-8 and UTF-16 data file rules and conversions
// (codepage/utf8file.h) and their place in the reader.
//
// The first input byte says how the file is made from the rest:
//   bit 0     the rest read two bytes to a character, which gives valid text
//             of every length with line ends, "-", Ctrl-Z and U+FEFF among
//             it; else the rest as it stands
//   bit 1     a byte-order mark goes first
//   bit 2     UTF-16 (its mark and characters) in place of UTF-8
//   bit 3     UTF-16 big endian
//   bit 4     a lone surrogate goes last (a high one in UTF-16, one written
//             as UTF-8 in UTF-8)
//   bit 5     one byte more goes last
// Whatever the file:
// - isUtf8File agrees with a plain model of the rule: after a mark at the
//   start, valid UTF-8 throughout that holds a code point from U+0800 up
//   other than U+FEFF;
// - isUtf16File agrees with a plain model of its rule: a UTF-16 mark, then
//   valid UTF-16 throughout in the mark's byte order;
// - decodeUnicodeFile leaves a file neither rule takes byte for byte, and
//   turns one they take into fromUtf8 of its text without the mark, never
//   longer;
// - the file read as a home list gives the records of the model in
//   fuzzsupport.h over the converted bytes, and so do those bytes read
//   themselves, when the rules do not take them in turn.

#include "fuzzsupport.h"

#include "codepage/cp936.h"
#include "codepage/utf8file.h"
#include "linkdata/linklistfile.h"
#include "tests/support/tempfolder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantorel::fuzz {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

/// One character from two input bytes: `kind` picks its sort, `value` which one.
char32_t characterOf(std::uint8_t kind, std::uint8_t value) {
    static constexpr std::array<char32_t, 7> kLineBytes = {'\n', '\r', '-', 0x1A, ' ', 0, 'A'};
    // Characters the code page holds: middle dot, em dash, curly quote, euro
    // sign, ideographic space, full-width A.
    static constexpr std::array<char32_t, 6> kCodePage = {0xB7,   0x2014, 0x201C,
                                                          0x20AC, 0x3000, 0xFF21};
    const unsigned high = kind >> 3; // 0..31
    switch (kind & 7) {
    case 0:
        return 0x20 + value % 95u; // printable ASCII
    case 1:
        return kLineBytes[value % kLineBytes.size()];
    case 2:
        return 0x80 + (high << 8 | value) % 0x780u; // two bytes
    case 3:
        return 0x4E00 + (high << 8 | value); // Chinese
    case 4: {
        const char32_t cp = high << 11 | static_cast<unsigned>(value) << 3; // any three bytes
        return cp >= 0xD800 && cp <= 0xDFFF ? cp ^ 0x800 : std::max<char32_t>(cp, 0x800);
    }
    case 5:
        return 0xFEFF;
    case 6:
        return 0x10000 + (high << 15 | static_cast<unsigned>(value) << 7) % 0x100000u;
    default:
        return kCodePage[value % kCodePage.size()];
    }
}

constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

/// The code points after the mark of a file the UTF-16 rule takes, or nothing.
std::optional<std::vector<char32_t>> modelUtf16(std::string_view file) {
    const bool little = file.starts_with(kUtf16LittleEndianMark);
    if ((!little && !file.starts_with(kUtf16BigEndianMark)) || file.size() % 2 != 0)
        return std::nullopt;
    std::vector<char32_t> units;
    for (std::size_t i = 2; i < file.size(); i += 2) {
        const char32_t first = static_cast<unsigned char>(file[i]);
        const char32_t second = static_cast<unsigned char>(file[i + 1]);
        units.push_back(little ? second << 8 | first : first << 8 | second);
    }
    std::vector<char32_t> cps;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            cps.push_back(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            return std::nullopt;
        } else {
            cps.push_back(unit);
        }
    }
    return cps;
}

/// The rule, from the code points.
bool modelTakesAsUtf8(std::string_view file) {
    if (file.starts_with(kByteOrderMark))
        file.remove_prefix(kByteOrderMark.size());
    const auto cps = decodeUtf8(file);
    return cps && std::any_of(cps->begin(), cps->end(),
                              [](char32_t cp) { return cp >= 0x800 && cp != 0xFEFF; });
}

std::vector<ModelRecord> readHomeList(const test::TempFolder& folder, LinkState& state,
                                      const std::string& file) {
    folder.write(kHomeListFileName, file);
    LoadHomeList(state, state.HomeTable);
    checkTables(state);
    std::vector<ModelRecord> records;
    for (std::int32_t i = 1; i <= state.ListCount; ++i)
        records.push_back({std::string(state.HomeTable[i].Title.str()),
                           std::string(state.HomeTable[i].Address.str())});
    return records;
}

struct Setup {
    test::TempFolder folder;
    LinkState state;
    Setup() { state.ProgramDir = folder.dir(); }
};

} // namespace
} // namespace vantorel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantorel;
    using namespace vantorel::fuzz;
    static Setup setup;
    const unsigned mode = size > 0 ? data[0] : 0;
    const bool utf16 = (mode & 4) != 0;
    const bool bigEndian = (mode & 8) != 0;
    std::string file;
    if (mode & 2)
        file = utf16 ? (bigEndian ? kUtf16BigEndianMark : kUtf16LittleEndianMark) : kByteOrderMark;
    if (mode & 1) {
        for (std::size_t i = 1; i + 1 < size; i += 2) {
            const char32_t cp = characterOf(data[i], data[i + 1]);
            file += utf16 ? utf16Of(cp, bigEndian) : utf8Of(cp);
        }
    } else if (size > 1) {
        file.append(reinterpret_cast<const char*>(data) + 1, size - 1);
    }
    if ((mode & 1) && !utf16)
        check(decodeUtf8(file.substr(file.starts_with(kByteOrderMark) ? 3 : 0)).has_value(),
              "the characters made are not valid UTF-8");
    if ((mode & 3) == 3 && utf16)
        check(modelUtf16(file).has_value(), "the characters made are not valid UTF-16");
    if (mode & 16)
        file += utf16 ? utf16Of(0xD800 + size % 0x400, bigEndian) : "\xED\xA0\x80";
    if (mode & 32)
        file += static_cast<char>(size > 0 ? data[size - 1] : 0);

    const bool utf8 = cp936::isUtf8File(file);
    check(utf8 == modelTakesAsUtf8(file), "isUtf8File differs from the rule");
    const std::optional<std::vector<char32_t>> utf16Text = modelUtf16(file);
    check(cp936::isUtf16File(file) == utf16Text.has_value(), "isUtf16File differs from the rule");
    check(!(utf8 && utf16Text), "both rules take one file");

    std::string converted = file;
    converted.resize(cp936::decodeUnicodeFile(converted.data(), converted.size()));
    if (utf16Text) {
        std::string text;
        for (const char32_t cp : *utf16Text)
            text += utf8Of(cp);
        check(converted == cp936::fromUtf8(text), "the UTF-16 conversion differs from fromUtf8");
        check(converted.size() <= file.size(), "the conversion grew the file");
    } else if (!utf8) {
        check(converted == file, "a file the rules do not take was changed");
    } else {
        std::string_view text = file;
        if (text.starts_with(kByteOrderMark))
            text.remove_prefix(kByteOrderMark.size());
        check(converted == cp936::fromUtf8(text), "the conversion differs from fromUtf8");
        check(converted.size() <= file.size(), "the conversion grew the file");
    }

    const std::vector<ModelRecord> expected = modelRecords(converted);
    check(readHomeList(setup.folder, setup.state, file) == expected,
          "the records read differ from those of the converted bytes");
    if (!cp936::isUtf8File(converted) && !cp936::isUtf16File(converted))
        check(readHomeList(setup.folder, setup.state, converted) == expected,
              "reading the converted bytes gives other records");
    return 0;
}
