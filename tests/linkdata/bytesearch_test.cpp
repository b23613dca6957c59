// ByteSearch and the pair test under it: the offsets found against a plain
// search, at every offset around the vector steps, with both widths; the
// rare bytes chosen; and the switch to the linear search on a text built to
// defeat the pair test.

#include "linkdata/bytesearch.h"

#include "support/scankinds.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorel {
namespace {

const unsigned char* bytesOf(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

/// The first offset of `needle` in `text` at or after `from`, by a reference
/// oracle, with A-Z read as a-z when `foldCase`; text.size() when none.
std::size_t plainFind(std::string text, const std::string& needle, std::size_t from,
                      bool foldCase) {
    if (foldCase)
        for (char& byte : text)
            if (byte >= 'A' && byte <= 'Z')
                byte = static_cast<char>(byte | 0x20);
    const std::size_t place = text.find(needle, from);
    return place == std::string::npos ? text.size() : place;
}

/// Where `search` finds its needle in `text` from `from` on, as an offset.
std::size_t found(const ByteSearch& search, const std::string& text, std::size_t from) {
    const unsigned char* end = bytesOf(text) + text.size();
    return static_cast<std::size_t>(search.find(bytesOf(text) + from, end) - bytesOf(text));
}

// Each needle at every offset of a text longer than two wide steps, with near
// misses (the pair's bytes without the rest) standing before it, and
// searched from every start: the vector steps, their ends and the byte tail
// all come into play.
TEST(ByteSearch, FindsTheFirstOffsetAcrossTheVectorSteps) {
    const struct {
        const char* needle;
        bool foldCase;
    } cases[] = {{"q", true},
                 {"ab", true},
                 {"music777", true},
                 {"x7z", false},
                 {"\xD6\xD0\xCE\xC4", false},
                 {"aaaab", true}};
    test::forEachScanKind([&] {
        for (const auto& c : cases) {
            const ByteSearch search(c.needle, c.foldCase);
            const std::string needle = c.needle;
            for (std::size_t at = 0; at + needle.size() <= 80; ++at) {
                std::string text(80, '.');
                // A near miss: the pair's two bytes at their distance, nothing else.
                const vectorscan::BytePair& pair = search.pair();
                if (at >= needle.size()) {
                    text[at - needle.size() + pair.offset1] = static_cast<char>(pair.byte1);
                    text[at - needle.size() + pair.offset2] = static_cast<char>(pair.byte2);
                }
                std::string placed = needle;
                if (c.foldCase)
                    for (char& byte : placed)
                        if (byte >= 'a' && byte <= 'z' && at % 2 == 1)
                            byte = static_cast<char>(byte - 0x20); // the other case
                text.replace(at, needle.size(), placed);
                for (std::size_t from = 0; from <= text.size(); from += 7)
                    EXPECT_EQ(found(search, text, from), plainFind(text, needle, from, c.foldCase))
                        << needle << " at " << at << " from " << from;
            }
        }
    });
}

TEST(ByteSearch, TestsTheRarestBytesNotTheFirstAndLast) {
    const struct {
        const char* needle;
        std::size_t offset1;
        std::size_t offset2;
    } cases[] = {
        // A common prefix: the digits rule out most "music..." titles.
        {"music777", 6, 7}, {"video", 0, 2}, // v, then d: i, e and o are commoner
        {"qUOKKA", 0, 4},                    // folded: q, then the later k
        {"x", 0, 0},                         // one byte is tested twice
        {"\xD0\xC2", 0, 1},                  // two bytes: both
        {"zz", 0, 1},                        // equal bytes at two offsets
    };
    for (const auto& c : cases) {
        std::string needle = c.needle;
        for (char& byte : needle)
            if (byte >= 'A' && byte <= 'Z')
                byte = static_cast<char>(byte | 0x20);
        const ByteSearch search(needle, true);
        EXPECT_EQ(search.pair().offset1, c.offset1) << c.needle;
        EXPECT_EQ(search.pair().offset2, c.offset2) << c.needle;
    }
}

// "aaa...ab" in a long run of "a"s passes the pair test at every offset when
// the pair is two a's: the search must still find the needle, and where it
// is absent it must end, past the budget of comparisons, in the linear
// search; both results are checked against the plain search.
TEST(ByteSearch, StaysRightWhenThePairTestRulesNothingOut) {
    const std::string needle = std::string(40, 'a') + "b" + std::string(40, 'a');
    for (const bool foldCase : {true, false}) {
        test::forEachScanKind([&] {
            const ByteSearch search(needle, foldCase);
            std::string text(100000, foldCase ? 'A' : 'a');
            EXPECT_EQ(found(search, text, 0), text.size());
            text.replace(70000, needle.size(), needle);
            EXPECT_EQ(found(search, text, 3), 70000u);
            EXPECT_EQ(found(search, text, 70001), text.size());
        });
    }
}

} // namespace
} // namespace vantorel
