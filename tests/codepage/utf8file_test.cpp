#include "codepage/utf8file.h"

#include "codepage/cp936.h"

#include "support/utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorel {
namespace {

// Code page 936 bytes of the Chinese texts used below.
const std::string kNewsGbk = "\xD0\xC2\xCE\xC5";      // 新闻
const std::string kLaughGbk = "\xD0\xA6";             // 笑
const std::string kLandRouteGbk = "\xC2\xBD\xC2\xB7"; // 陆路: as UTF-8 "½·"
const std::string kBom = "\xEF\xBB\xBF";

struct RuleCase {
    const char* name;
    std::string bytes;
    bool utf8;
};

TEST(Utf8FileRule, Table) {
    const std::string ascii40(40, 'a');
    const RuleCase cases[] = {
        {"empty", "", false},
        {"ASCII", "Title\r\nhttp://a.example/\n", false},
        {"ASCII with a byte-order mark", kBom + "-a\nb\n", false},
        {"a byte-order mark alone", kBom, false},
        {"Chinese", "新闻\nhttp://a\n", true},
        {"Chinese behind a byte-order mark", kBom + "新闻\n", true},
        {"two-byte characters only", "Café ·\n", false},
        {"two-byte characters behind a byte-order mark", kBom + "Café\n", false},
        {"U+07FF, the last two-byte character", "\xDF\xBF", false},
        {"U+0800, the first three-byte character", "\xE0\xA0\x80", true},
        {"Latin with curly quotes", "\xE2\x80\x9Cquoted\xE2\x80\x9D\n", true},
        {"Latin with a euro sign", "5 \xE2\x82\xAC\n", true},
        {"a four-byte character", "a \xF0\x9F\x98\x80\n", true},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF", true},
        {"U+FEFF inside ASCII is no character that counts", "a" + kBom + "b\n", false},
        {"Latin, Greek and Cyrillic beside Chinese", "Ωmega Ж é 新", true},
        {"NUL and Ctrl-Z are ASCII", std::string("\0\x1A", 2) + "新", true},
        {"code page 936 Chinese", kNewsGbk + "\nhttp://a\n", false},
        {"Chinese, then code page 936 Chinese", "新闻" + kNewsGbk, false},
        {"Chinese, then a byte far after", "新" + ascii40 + "\xFF", false},
        {"cut off at the end", "新\xE9\x97", false},
        {"overlong three bytes", "新\xE0\x80\x80", false},
        {"overlong two bytes", "新\xC0\x80", false},
        {"surrogate", "新\xED\xA0\x80", false},
        {"past U+10FFFF", "新\xF4\x90\x80\x80", false},
        {"F5 begins nothing", "新\xF5\x80\x80\x80", false},
        {"stray continuation byte", "新\x80", false},
        {"lead byte before ASCII",
         "新\xE4"
         "ab",
         false},
        // Code page 936 text that happens to be valid UTF-8: two-byte
        // characters alone, never taken as UTF-8...
        {"code page 936 valid as two-byte UTF-8", kLandRouteGbk + "\nhttp://a\n", false},
        {"code page 936 valid as UTF-8 up to its fourth byte", "\xE4\xA1\xB0\xA1", false}, // 洹啊
        // ...and the rule's price: two characters, 洹丂, that read as U+4841
        // and "@" are taken as UTF-8. Longer Chinese text almost never is.
        {"code page 936 valid as UTF-8 throughout", "\xE4\xA1\x81\x40", true},
    };
    for (const auto& [name, bytes, utf8] : cases)
        EXPECT_EQ(cp936::isUtf8File(bytes), utf8) << name;
}

TEST(Utf8FileRule, FindsABrokenByteAtEveryPlaceInARunOfAscii) {
    // Runs of ASCII are skipped 16 bytes at a time: a byte that breaks
    // the UTF-8 must be seen wherever it stands in or after such a run.
    for (std::size_t before = 0; before <= 40; ++before) {
        for (const std::string broken : {"\x80", "\xFF", "\xD0\xC2", "\xE6\x96"}) {
            const std::string bytes = "新" + std::string(before, 'x') + broken;
            EXPECT_FALSE(cp936::isUtf8File(bytes)) << before;
            EXPECT_TRUE(cp936::isUtf8File(bytes.substr(0, bytes.size() - broken.size()) + "闻"))
                << before;
        }
        EXPECT_TRUE(cp936::isUtf8File(std::string(before, 'x') + "新" + std::string(before, 'y')))
            << before;
    }
}

std::string decoded(std::string bytes) {
    const std::size_t size = cp936::decodeUtf8File(bytes.data(), bytes.size());
    EXPECT_LE(size, bytes.size());
    bytes.resize(size);
    return bytes;
}

TEST(DecodeUtf8File, ConvertsOnlyFilesThatPass) {
    const std::pair<std::string, std::string> cases[] = {
        {"新闻\r\nhttp://a/\n", kNewsGbk + "\r\nhttp://a/\n"},
        {kBom + "- 新闻\n", "- " + kNewsGbk + "\n"},       // the mark is dropped
        {"笑😀\n", kLaughGbk + "?\n"},                      // a character the code page lacks
        {"·é€笑", "\xA1\xA4\xA8\xA6\x80" + kLaughGbk},     // two-byte characters and the euro sign
        {"笑" + kBom + "笑", kLaughGbk + "?" + kLaughGbk}, // U+FEFF is no mark inside the text
        {std::string("\x1A\0笑", 5), std::string("\x1A\0", 2) + kLaughGbk},
        // Files that do not pass keep every byte.
        {kBom + "-a\nb\n", kBom + "-a\nb\n"},
        {kBom + "Café\n", kBom + "Café\n"},
        {kNewsGbk + "\n", kNewsGbk + "\n"},
        {kLandRouteGbk, kLandRouteGbk},
        {"\xE4\xA1\xB0\xA1", "\xE4\xA1\xB0\xA1"},
    };
    for (const auto& [bytes, result] : cases)
        EXPECT_EQ(decoded(bytes), result) << bytes;
}

/// The UTF-8 form of the code point `cp`.
std::string utf8Of(char32_t cp) {
    if (cp < 0x80)
        return std::string(1, static_cast<char>(cp));
    if (cp < 0x800)
        return {static_cast<char>(0xC0 | cp >> 6), static_cast<char>(0x80 | (cp & 0x3F))};
    if (cp < 0x10000)
        return {static_cast<char>(0xE0 | cp >> 12), static_cast<char>(0x80 | (cp >> 6 & 0x3F)),
                static_cast<char>(0x80 | (cp & 0x3F))};
    return {static_cast<char>(0xF0 | cp >> 18), static_cast<char>(0x80 | (cp >> 12 & 0x3F)),
            static_cast<char>(0x80 | (cp >> 6 & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
}

TEST(DecodeUtf8File, ConvertsEveryCharacterAsTheSystemConverterDoes) {
    // Every character of the Basic Multilingual Plane and samples beyond it,
    // each on a line: the file converts as fromUtf8, which asks the system's
    // converter, converts the same text.
    std::string text;
    for (char32_t cp = 0; cp <= 0xFFFF; ++cp)
        if (cp < 0xD800 || cp > 0xDFFF)
            text += utf8Of(cp) + "\n";
    for (char32_t cp = 0x10000; cp <= 0x10FFFF; cp += 0x1234)
        text += utf8Of(cp) + "\n";
    text += utf8Of(0xE0001) + utf8Of(0xE007F) + "\n"; // tags, which the converter would drop
    ASSERT_TRUE(cp936::isUtf8File(text));
    EXPECT_EQ(decoded(text), cp936::fromUtf8(text));
}

// --- UTF-16 with a byte-order mark ("Unicode" in Windows editors).

using test::utf16BeFile;
using test::utf16Bytes;
using test::utf16LeFile;

TEST(Utf16FileRule, Table) {
    const std::string le = "\xFF\xFE";
    const std::string be = "\xFE\xFF";
    const RuleCase cases[] = {
        {"empty", "", false},
        {"a little-endian mark alone", le, true},
        {"a big-endian mark alone", be, true},
        {"ASCII, little endian", utf16LeFile("Title\r\nhttp://a/\r\n"), true},
        {"ASCII, big endian", utf16BeFile("Title\r\nhttp://a/\r\n"), true},
        {"Chinese, little endian", utf16LeFile("新闻\r\n"), true},
        {"Chinese, big endian", utf16BeFile("新闻\r\n"), true},
        {"a surrogate pair", utf16LeFile("a😀b"), true},
        {"U+FFFE, the other mark, inside", le + "\xFE\xFF", true},
        {"NUL and Ctrl-Z", le + std::string("\0\0\x1A\0", 4), true},
        // Without a mark nothing is guessed.
        {"no mark, little endian", utf16Bytes(u"Title\r\n", false, false), false},
        {"no mark, big endian", utf16Bytes(u"新闻\r\n", true, false), false},
        {"a UTF-8 mark", kBom + "新闻", false},
        {"the mark's bytes after the start", "a" + le + "b\0", false},
        // Broken UTF-16 is read as its bytes stand, as broken UTF-8 is.
        {"a byte left over", utf16LeFile("新闻") + "\n", false},
        {"a mark and one byte", le + "a", false},
        {"a high surrogate at the end", le + "a\0\x3D\xD8", false},
        {"a high surrogate before a letter",
         utf16Bytes(u"\xD83D"
                    u"a",
                    true),
         false},
        {"a low surrogate alone", utf16Bytes(u"a\xDE00", false), false},
        {"a pair reversed", utf16Bytes(u"\xDE00\xD83D", true), false},
        {"a pair cut off by a byte", utf16Bytes(u"\xD83D\xDE00", false).substr(0, 5), false},
    };
    for (const auto& [name, bytes, utf16] : cases)
        EXPECT_EQ(cp936::isUtf16File(bytes), utf16) << name;
}

/// `bytes` through decodeUnicodeFile, the conversion of every data file.
std::string decodedAsDataFile(std::string bytes) {
    const std::size_t size = cp936::decodeUnicodeFile(bytes.data(), bytes.size());
    EXPECT_LE(size, bytes.size());
    bytes.resize(size);
    return bytes;
}

TEST(DecodeUtf16File, ConvertsOnlyFilesThatPass) {
    const std::pair<std::string, std::string> cases[] = {
        {utf16LeFile("新闻\r\nhttp://a/\r\n"), kNewsGbk + "\r\nhttp://a/\r\n"},
        {utf16BeFile("新闻\r\nhttp://a/\r\n"), kNewsGbk + "\r\nhttp://a/\r\n"},
        {utf16LeFile("-a\r\nb"), "-a\r\nb"},       // the mark is dropped, ASCII too
        {utf16BeFile("笑😀\n"), kLaughGbk + "?\n"}, // a pair the code page lacks
        {utf16LeFile("·é€笑"), "\xA1\xA4\xA8\xA6\x80" + kLaughGbk},     // as decodeUtf8File
        {utf16LeFile("笑\xEF\xBB\xBF笑"), kLaughGbk + "?" + kLaughGbk}, // U+FEFF inside
        {utf16BeFile(std::string("\x1A\0笑", 5)), std::string("\x1A\0", 2) + kLaughGbk},
        {"\xFF\xFE", ""},
        // Files that do not pass keep every byte.
        {utf16LeFile("新闻") + "\n", utf16LeFile("新闻") + "\n"},
        {utf16Bytes(u"a\xDE00", false), utf16Bytes(u"a\xDE00", false)},
        {utf16Bytes(u"Title\r\n", false, false), utf16Bytes(u"Title\r\n", false, false)},
    };
    for (const auto& [bytes, result] : cases) {
        std::string copy = bytes;
        copy.resize(cp936::decodeUtf16File(copy.data(), copy.size()));
        EXPECT_EQ(copy, result) << bytes;
        EXPECT_EQ(decodedAsDataFile(bytes), result) << bytes;
    }
}

TEST(DecodeUnicodeFile, TakesEachFileByItsOwnRule) {
    EXPECT_EQ(decodedAsDataFile(kNewsGbk + "\n"), kNewsGbk + "\n");
    EXPECT_EQ(decodedAsDataFile("新闻\n"), kNewsGbk + "\n");
    EXPECT_EQ(decodedAsDataFile(kBom + "新闻\n"), kNewsGbk + "\n");
    EXPECT_EQ(decodedAsDataFile(kBom + "-a\n"), kBom + "-a\n");
    EXPECT_EQ(decodedAsDataFile(utf16LeFile("新闻\n")), kNewsGbk + "\n");
    EXPECT_EQ(decodedAsDataFile(utf16BeFile("新闻\n")), kNewsGbk + "\n");
}

TEST(DecodeUtf16File, ConvertsEveryCharacterAsTheSystemConverterDoes) {
    // The same text as for UTF-8: every character of the Basic Multilingual
    // Plane and samples beyond it, in both byte orders.
    std::string text;
    for (char32_t cp = 0; cp <= 0xFFFF; ++cp)
        if (cp < 0xD800 || cp > 0xDFFF)
            text += utf8Of(cp) + "\n";
    for (char32_t cp = 0x10000; cp <= 0x10FFFF; cp += 0x1234)
        text += utf8Of(cp) + "\n";
    text += utf8Of(0xE0001) + utf8Of(0xE007F) + "\n";
    const std::string expected = cp936::fromUtf8(text);
    for (const std::string& file : {utf16LeFile(text), utf16BeFile(text)}) {
        ASSERT_TRUE(cp936::isUtf16File(file));
        EXPECT_TRUE(decodedAsDataFile(file) == expected);
    }
}

} // namespace
} // namespace vantorel
