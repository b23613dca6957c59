#include "linkdata/search.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantorel {
namespace {

// "中文" and "国家" in code page 936; "中文" holds "D6D0 CEC4", so the bytes
// "D0 CE" stand across its two characters.
const std::string kChinese = "\xD6\xD0\xCE\xC4";

class Select : public ::testing::Test {
protected:
    Select() {
        const std::pair<std::string, std::string> library[] = {
            {"Qt Widgets Guide", "http://a"},
            {"qt creator", "http://b"},
            {"The QT Book", "http://qt.example"},
            {"cooking " + kChinese, "http://c"},
            {"no match here", "http://qt"},
            {"hello world", "http://d"},
        };
        for (const auto& [title, address] : library) {
            ++state.ListCount;
            state.LibraryTable.at(state.ListCount) = {title, address, {}};
        }
        libraryCount = state.ListCount;
        state.ListShown = 1;
    }

    // Selects from the whole library, as a search does right after loading it.
    std::vector<std::string> select(std::string_view first, std::string_view second = {}) {
        state.ListCount = libraryCount;
        SelectByKeywords(state, first, second);
        std::vector<std::string> titles;
        for (int i = 1; i <= state.ListCount; ++i)
            titles.push_back(state.ResultTable[i].Title);
        return titles;
    }

    LinkState state;
    int libraryCount = 0;
};

using Titles = std::vector<std::string>;

TEST_F(Select, IgnoresLatinCaseAndKeepsTitlesAsTheyStand) {
    EXPECT_EQ(select("QT"), (Titles{"Qt Widgets Guide", "qt creator", "The QT Book"}));
    EXPECT_EQ(select("qt"), (Titles{"Qt Widgets Guide", "qt creator", "The QT Book"}));
    EXPECT_EQ(state.ResultTable[3].Address, "http://qt.example");
}

TEST_F(Select, LeavesCountersAsStated) {
    state.ListShown = 1;
    select("qt");
    EXPECT_EQ(state.ListCount, 3);
    EXPECT_EQ(state.RecordCursor, 1);
    EXPECT_EQ(state.LabelCursor, 4);
    EXPECT_EQ(state.ListShown, 1);
}

TEST_F(Select, KeywordTable) {
    const struct {
        const char* first;
        const char* second;
        Titles expected;
    } cases[] = {
        {"zzz", "", {}},
        {"http", "", {}},                                    // addresses are never searched
        {"o w", "", {"hello world"}},                        // the blank is part of the keyword
        {"qt", "GUIDE", {"Qt Widgets Guide"}},               // both must stand in the title
        {"guide", "qt", {"Qt Widgets Guide"}},               // in any order
        {"qt", "qt", {"Qt Widgets Guide", "qt creator", "The QT Book"}},
        {"book", "creator", {}},
        {"\xD0\xCE", "", {"cooking " + kChinese}},           // bytes across two characters
        {" ", "", {"Qt Widgets Guide", "qt creator", "The QT Book", "cooking " + kChinese,
                   "no match here", "hello world"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(select(c.first, c.second), c.expected) << c.first << " / " << c.second;
}

TEST_F(Select, EmptyKeywordOccursNowhere) {
    EXPECT_EQ(select(""), Titles{});
    EXPECT_FALSE(Occurs("", "abc"));
}

TEST_F(Select, OldResultsBeyondTheCountStay) {
    select("qt");
    select("hello");
    EXPECT_EQ(state.ListCount, 1);
    EXPECT_EQ(state.ResultTable[2].Title, "qt creator");
}

} // namespace
} // namespace vantorel
