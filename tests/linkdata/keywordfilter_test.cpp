// The keyword filter alone: whether a raw title's lower-case form holds a
// keyword, where the code page 936 case rule makes raw bytes and lower-cased
// bytes disagree. Each case is also held against a reference oracle.

#include "codepage/cp936.h"
#include "linkdata/keywordfilter.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorel {
namespace {

bool plainlyMatches(std::string_view title, std::string_view keyword) {
    return !keyword.empty() &&
           cp936::lowerCase(title).find(cp936::lowerCase(keyword)) != std::string::npos;
}

/// `text` with every byte outside printable ASCII as \xHH, for messages.
std::string shown(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            const char digits[] = "0123456789ABCDEF";
            out += "\\x";
            out += digits[byte >> 4];
            out += digits[byte & 15];
        }
    }
    return out;
}

struct FilterCase {
    const char* keyword;
    std::string title;
    bool matches;
};

const FilterCase kCases[] = {
    // Keywords of bytes below 0x80: A-Z in the title read as a-z.
    {"qUOKKA", "Big Quokka Day", true},
    {"video", "VIDEO\xD6\xD0", true},
    {"ab", "xxaB", true},
    // A second byte that looks like A stays A when lower-cased; one that is a is a.
    {"a", "\x81\x41", false},
    {"A", "\x81\x41", false},
    {"a", "\x81\x61", true},
    // A capital second byte first, then a candidate that counts further on.
    {"a", "\x81\x41 A", true},
    // Two lead bytes make a character, and the A stands alone; after three
    // it is a second byte again.
    {"a", "\x81\x81\x41", true},
    {"a", "\x81\x81\x81\x41", false},
    // Folding the raw bytes "\x81AB" would give "ab".
    {"ab", "\x81\x41\x42", false},
    // Full-width A lower-cases to full-width a, not to a.
    {"a", "\xA3\xC1", false},
    // 0x80 begins no character; nor does a lead byte before a blank.
    {"a", "\x80\x41", true},
    {"a", "\x81 A", true},
    // Only A-Z are folded, not the bytes 0x20 away from other signs.
    {"{x}", "[X]", false},
    {"`", "@", false},
    {"@", "`", false},
    // Other keywords: a Greek capital lower-cased ends in 0xD0, which the raw
    // title does not hold.
    {"\xD0\xC2\xCE\xC5", "\xD0\xC2\xCE\xC5", true},
    {"\xD0\xC2\xCE\xC5", "\xA6\xB0\xC2\xCE\xC5", true},
    {"\xD0\xC2\xCE\xC5", "\xA6\xB0\xC2\xCE", false},
    // Full-width a and A find each other; so do bytes of lower-case forms.
    {"\xA3\xE1", "\xA3\xC1", true},
    {"\xA3\xC1", "\xA3\xE1", true},
    {"\xC1", "\xA6\xA1", true},
    {"\xA6\xC1", "x\xA6\xA1", true},
    {"\x81\x41", "\x81\x41", true},
    {"\x81\x41", "\x81\x61", false},
    // The keyword's bytes stand in the raw title, but lower-casing changes
    // the character they belong to.
    {"\xA3\xE1", "\xA3\xE1", true},
    {"\xC1\xA3", "\xA3\xC1\xA3", false},
    {"QT\xD6\xD0", "my qt\xD6\xD0!", true},
    {"QT\xD6\xD0", "my QT\xD6\xD0!", true},
    // Bytes that stand across two characters.
    {"\xD0\xCE", "\xD6\xD0\xCE\xC4", true},
    // An empty keyword matches nothing; a keyword longer than the title, nothing.
    {"", "anything", false},
    {"abc", "ab", false},
    {"\xD6\xD0\xCE", "\xD6\xD0", false},
};

TEST(KeywordFilter, MatchesAsTheLowerCasedTitleHoldsTheKeyword) {
    std::string scratch;
    for (const FilterCase& c : kCases) {
        const KeywordFilter filter(c.keyword);
        EXPECT_EQ(filter.matches(c.title, scratch), c.matches)
            << shown(c.keyword) << " in " << shown(c.title);
        EXPECT_EQ(plainlyMatches(c.title, c.keyword), c.matches)
            << "the case itself: " << shown(c.keyword) << " in " << shown(c.title);
    }
}

TEST(KeywordFilter, TitlesWithoutTheNeedleCannotMatch) {
    // Every title that matches holds the needle as it stands; the search
    // skips the others without a closer look.
    std::string scratch;
    for (const FilterCase& c : kCases) {
        const KeywordFilter filter(c.keyword);
        if (!filter.needle() || !c.matches)
            continue;
        const auto* begin = reinterpret_cast<const unsigned char*>(c.title.data());
        const unsigned char* end = begin + c.title.size();
        const unsigned char* place = filter.needle()->find(begin, end);
        ASSERT_NE(place, end) << shown(c.keyword) << " in " << shown(c.title);
        EXPECT_TRUE(filter.matchesAt(c.title, static_cast<std::size_t>(place - begin), scratch))
            << shown(c.keyword) << " in " << shown(c.title);
        EXPECT_FALSE(filter.matchesAt(c.title, c.title.size(), scratch))
            << "no candidate: " << shown(c.keyword) << " in " << shown(c.title);
    }
}

TEST(KeywordFilter, NeedleIsWhatLowerCasingCannotHaveWritten) {
    const struct {
        const char* keyword;
        const char* needle; ///< null: every title goes to the closer look
    } cases[] = {
        {"Video", "video"},                   // ASCII: the whole keyword, case folded
        {"\xD0\xC2\xCE\xC5", "\xC2\xCE\xC5"}, // 0xD0 may end a lower-cased Greek capital
        {"\xA3\xE1", nullptr},                // full-width a: both bytes may be written
        // 0xD6 may end a lower-cased Greek capital; what follows a lead
        // byte without lower-case forms stands as it is.
        {"\xD6\xD0\xCE\xC4", "\xD0\xCE\xC4"},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const KeywordFilter filter(c.keyword);
        if (c.needle == nullptr) {
            EXPECT_FALSE(filter.needle().has_value()) << shown(c.keyword);
            continue;
        }
        ASSERT_TRUE(filter.needle().has_value()) << shown(c.keyword);
        EXPECT_EQ(filter.needle()->needle(), c.needle) << shown(c.keyword);
    }
}

} // namespace
} // namespace vantorel
