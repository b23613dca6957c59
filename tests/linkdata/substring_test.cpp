// findSubstring, the system's linear-time search (memmem, or the two-way
// search on Windows), against string_view::find as the reference oracle.

#include "linkdata/substring.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

namespace vantorel {
namespace {

/// findSubstring's answer as an offset, npos for none.
std::size_t offsetOf(std::string_view needle, std::string_view text) {
    const void* found = findSubstring(text.data(), text.size(), needle.data(), needle.size());
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data())
                 : std::string_view::npos;
}

TEST(FindSubstring, Table) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"a", "bca"},
        {"abc", "ab"},
        {"abc", "abc"},
        {"aab", "aaaaaab"},
        {"abab", "abacabababab"},
        {"aaba", "aabaaba"},
        {"abcabd", "abcabcabd"},
        {"zyx", "zyzyxzyx"},
        {"\xB0\xB1\xB0", "\xB0\xB0\xB1\xB0"},
        {std::string_view("\xFF\x00\xFF", 3), std::string_view("x\xFF\x00\xFF", 4)},
        {"missing", "nothing here"},
        {"\xD6\xD0", "\xCE\xC4\xD6\xD0"},
    };
    for (const auto& [needle, text] : cases)
        EXPECT_EQ(offsetOf(needle, text), text.find(needle)) << needle << " in " << text;
}

TEST(FindSubstring, AgreesWithTheOracleInRandomText) {
    // Small alphabets give periodic needles and many partial matches, where
    // a shift that is too long or too short shows.
    std::mt19937 random(26);
    for (const int letters : {2, 3, 4}) {
        std::uniform_int_distribution<int> letter(0, letters - 1);
        for (int round = 0; round < 3000; ++round) {
            std::string text(static_cast<std::size_t>(random() % 60), 'a');
            std::string needle(1 + static_cast<std::size_t>(random() % 8), 'a');
            for (char& byte : text)
                byte = static_cast<char>('a' + letter(random));
            for (char& byte : needle)
                byte = static_cast<char>('a' + letter(random));
            ASSERT_EQ(offsetOf(needle, text), std::string_view(text).find(needle))
                << needle << " in " << text;
        }
    }
}

TEST(FindSubstring, FindsAPeriodicNeedleAtTheEndOfALongRun) {
    const std::string needle = std::string(1000, 'a') + "b" + std::string(1000, 'a');
    const std::string text = std::string(1 << 20, 'a') + needle;
    EXPECT_EQ(offsetOf(needle, text), std::size_t{1} << 20);
    EXPECT_EQ(offsetOf(needle, std::string(1 << 20, 'a')), std::string_view::npos);
}

} // namespace
} // namespace vantorel
