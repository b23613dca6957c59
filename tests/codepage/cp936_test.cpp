#include "codepage/cp936.h"

#include <gtest/gtest.h>

namespace vantorel {
namespace {

TEST(Cp936LowerCase, Table) {
    const std::pair<std::string, std::string> cases[] = {
        {"ABC xyz 09 [@]", "abc xyz 09 [@]"},
        {"\xA3\xC1\xA3\xDA", "\xA3\xE1\xA3\xFA"}, // full-width A, Z
        {"\xA6\xA1", "\xA6\xC1"},                 // Greek capital alpha
        {"\xA7\xA1", "\xA7\xD1"},                 // Cyrillic capital A
        {"\xA2\xF1", "\xA2\xA1"},                 // Roman numeral one
        {"\x81\x41\x81\x5A", "\x81\x41\x81\x5A"}, // trail bytes that look like A and Z
        {"\xD6\xD0\xCE\xC4", "\xD6\xD0\xCE\xC4"}, // Chinese has no case
        {"\xA3\xAC", "\xA3\xAC"},                 // full-width comma
        {"A\x81", "a\x81"},                       // lead byte at the end
        {"\x81 A", "\x81 a"},                     // lead byte before no trail byte
        {"\x80\xFF"
         "B",
         "\x80\xFF"
         "b"}, // bytes that begin no character
    };
    for (const auto& [text, lowered] : cases) {
        EXPECT_EQ(cp936::lowerCase(text), lowered) << text;
        EXPECT_EQ(cp936::lowerCase(text).size(), text.size());
    }
}

TEST(Cp936Convert, DecodesAndEncodesBothWays) {
    const std::string about = "Vantorel 2013\xD4\xA4\xC0\xC0\xB0\xE6 OB 2012.12.24";
    EXPECT_EQ(about.size(), 33u);
    EXPECT_EQ(cp936::toUtf8(about), "Vantorel 2013预览版 OB 2012.12.24");
    EXPECT_EQ(cp936::fromUtf8("Vantorel 2013预览版 OB 2012.12.24"), about);
}

TEST(Cp936Convert, BrokenBytesBecomeReplacementCharacters) {
    EXPECT_EQ(cp936::toUtf8("a\xFF"
                            "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(cp936::toUtf8("a\xD6"), "a\xEF\xBF\xBD"); // a lead byte cut off at the end
    EXPECT_EQ(cp936::toUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Cp936Convert, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(cp936::fromUtf8("a😀b"), "a?b");
    EXPECT_EQ(cp936::fromUtf8("a\xE4"
                              "b"),
              "a?b"); // broken UTF-8
    EXPECT_EQ(cp936::fromUtf8("\xC3"), "?");
    // Tag characters, which the system converter would drop: U+E0001, U+E007F.
    EXPECT_EQ(cp936::fromUtf8("a\xF3\xA0\x80\x81"
                              "b\xF3\xA0\x81\xBF"),
              "a?b?");
    EXPECT_EQ(cp936::fromUtf8("\xF3\xA0\x80"), "?");     // cut off: broken UTF-8
    EXPECT_EQ(cp936::fromUtf8("\xF3\xA0\x82\x80"), "?"); // U+E0080 is no tag
}

} // namespace
} // namespace vantorel
