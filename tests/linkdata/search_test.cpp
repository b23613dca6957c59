#include "linkdata/library.h"
#include "linkdata/search.h"

#include "support/tempfolder.h"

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
            {"Qt Widgets Guide", "http://a"},     {"qt creator", "http://b"},
            {"The QT Book", "http://qt.example"}, {"cooking " + kChinese, "http://c"},
            {"no match here", "http://qt"},       {"hello world", "http://d"},
        };
        for (const auto& [title, address] : library) {
            ++state.ListCount;
            state.LibraryTable.set(state.ListCount, &LinkRecord::Title, title);
            state.LibraryTable.set(state.ListCount, &LinkRecord::Address, address);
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
            titles.push_back(state.ResultTable[i].Title.str());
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
        {"http", "", {}},                      // addresses are never searched
        {"o w", "", {"hello world"}},          // the blank is part of the keyword
        {"qt", "GUIDE", {"Qt Widgets Guide"}}, // both must stand in the title
        {"guide", "qt", {"Qt Widgets Guide"}}, // in any order
        {"qt", "qt", {"Qt Widgets Guide", "qt creator", "The QT Book"}},
        {"book", "creator", {}},
        {"\xD0\xCE", "", {"cooking " + kChinese}}, // bytes across two characters
        {" ",
         "",
         {"Qt Widgets Guide", "qt creator", "The QT Book", "cooking " + kChinese, "no match here",
          "hello world"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(select(c.first, c.second), c.expected) << c.first << " / " << c.second;
}

TEST_F(Select, EmptyKeywordOccursNowhere) {
    EXPECT_EQ(select(""), Titles{});
    EXPECT_EQ(select("", "qt"), Titles{});
}

TEST_F(Select, OldResultsBeyondTheCountStay) {
    select("qt");
    select("hello");
    EXPECT_EQ(state.ListCount, 1);
    EXPECT_EQ(state.ResultTable[2].Title, "qt creator");
}

// Titles and keywords where testing raw titles before lower-casing them could
// go wrong. Each title is searched twice: by SearchLibrary, which tests titles
// while the file is read, and by SelectByKeywords over the loaded library.
TEST(SelectRawTitles, AgreeWithLowerCasedTitles) {
    const struct {
        const char* first;
        const char* second;
        const char* title;
        bool selected;
    } cases[] = {
        // Keywords of bytes below 0x80: A-Z in the title read as a-z.
        {"qUOKKA", "", "Big Quokka Day", true},
        // A second byte that looks like A stays A when lower-cased; one that is a is a.
        {"a", "", "\x81\x41", false},
        {"A", "", "\x81\x41", false},
        {"a", "", "\x81\x61", true},
        // Folding the raw bytes "\x81AB" would give "ab".
        {"ab", "", "\x81\x41\x42", false},
        // Full-width A lower-cases to full-width a, not to a.
        {"a", "", "\xA3\xC1", false},
        // 0x80 begins no character; nor does a lead byte before a blank.
        {"a", "", "\x80\x41", true},
        {"a", "", "\x81 A", true},
        // Only A-Z are folded, not the bytes 0x20 away from other signs.
        {"{x}", "", "[X]", false},
        {"`", "", "@", false},
        {"@", "", "`", false},
        {"video", "", "VIDEO\xD6\xD0", true},
        // Other keywords: bytes lower-casing cannot have written must stand as
        // they are. A Greek capital lower-cased ends in 0xD0, which the raw
        // title does not hold.
        {"\xD0\xC2\xCE\xC5", "", "\xD0\xC2\xCE\xC5", true},
        {"\xD0\xC2\xCE\xC5", "", "\xA6\xB0\xC2\xCE\xC5", true},
        {"\xD0\xC2\xCE\xC5", "", "\xA6\xB0\xC2\xCE", false},
        // Full-width a and A find each other; so do bytes of lower-case forms.
        {"\xA3\xE1", "", "\xA3\xC1", true},
        {"\xA3\xC1", "", "\xA3\xE1", true},
        {"\xC1", "", "\xA6\xA1", true},
        {"\xA6\xC1", "", "x\xA6\xA1", true},
        {"\x81\x41", "", "\x81\x41", true},
        {"\x81\x41", "", "\x81\x61", false},
        {"QT\xD6\xD0", "", "my qt\xD6\xD0!", true},
        // Two keywords of either kind.
        {"quokka", "\xD0", "QUOKKA \xA6\xB0", true},
        {"\xD0", "quokka", "QUOKKA \xA6\xB0", true},
        {"quokka", "zz", "QUOKKA", false},
        {"zz", "quokka", "QUOKKA", false},
    };
    for (const auto& c : cases) {
        test::TempFolder folder;
        folder.write("vtwzk.txt", std::string(c.title) + "\nhttp://a\n");
        LinkState state;
        state.ProgramDir = folder.dir();
        SearchLibrary(state, c.first, c.second);
        EXPECT_EQ(state.ListCount, c.selected ? 1 : 0)
            << "SearchLibrary " << c.first << " / " << c.second << " in " << c.title;
        state.ListCount = 1;
        SelectByKeywords(state, c.first, c.second);
        EXPECT_EQ(state.ListCount, c.selected ? 1 : 0)
            << "SelectByKeywords " << c.first << " / " << c.second << " in " << c.title;
    }
}

// SearchLibrary looks for a keyword through the file's bytes ahead of the
// titles; what it finds in addresses, skip lines or across a line end must
// not select a title, and titles put together from pieces, or standing
// across the end of the first batch of the newline bitmap, are tested all
// the same.
TEST(SearchLibrary, SelectsOnlyTitlesHoldingTheKeywords) {
    const std::string news = "\xD0\xC2\xCE\xC5";
    std::string text = "quokka one\r\nhttp://quokka\r\n"
                       "plain\r\nhttp://quokka/x\r\n"
                       "more quokka\r\nhttp://h\r\n"
                       "-quokka\r\n"
                       "QUOKKA\rtwo\r\nhttp://b\r\n"
                       "x quok\r\nka://";
    text += news + "\r\n";
    // A skip line up to 5 bytes before the end of the first batch of the
    // newline bitmap (64 blocks of 64 bytes), so that the next title runs across it.
    text += "-" + std::string(64 * 64 - 5 - text.size() - 3, 'y') + "\r\n";
    text += "big quokka\r\nhttp://e\r\n"
            "after quokka\r\nhttp://f\r\n";
    text += news + " x\r\nhttp://g\r\n";
    text += "zz\r\nhttp://quokka\r\n";
    test::TempFolder folder;
    folder.write("vtwzk.txt", text);

    const struct {
        const char* first;
        const char* second;
        std::vector<std::string> titles;
    } cases[] = {
        {"Quokka", "", {"quokka one", "more quokka", "QUOKKAtwo", "big quokka", "after quokka"}},
        {"quokka", "AFTER", {"after quokka"}},
        {"\xD0\xC2\xCE\xC5", "", {news + " x"}},
        {"ka", "", {"quokka one", "more quokka", "QUOKKAtwo", "big quokka", "after quokka"}},
        {"http", "", {}},
    };
    for (const auto& c : cases) {
        LinkState state;
        state.ProgramDir = folder.dir();
        SearchLibrary(state, c.first, c.second);
        std::vector<std::string> titles;
        for (int i = 1; i <= state.ListCount; ++i)
            titles.push_back(state.ResultTable[i].Title.str());
        EXPECT_EQ(titles, c.titles) << c.first << " / " << c.second;
    }
}

TEST(SearchLibrary, LeavesTheStateAsItsThreeStepsDo) {
    test::TempFolder folder;
    folder.write("vtwzk.txt", "Alpha\nhttp://a\n-\nbeta\nhttp://b\n");
    folder.write("vtml.txt", "m\n");
    folder.write("m.txt", "ALPHABET\r\nhttp://m\r\nalp\nhttp://n\n");
    LinkState searched;
    LinkState stepped;
    searched.ProgramDir = stepped.ProgramDir = folder.dir();
    for (LinkState* state : {&searched, &stepped}) {
        state->ResultTable.set(5, &LinkRecord::Title, "old");
        state->ListShown = 0;
    }
    SearchLibrary(searched, "alpha", "");
    LoadCatalog(stepped);
    LoadLibrary(stepped);
    SelectByKeywords(stepped, "alpha", "");

    for (const LinkState* state : {&searched, &stepped}) {
        EXPECT_EQ(state->ListCount, 2);
        EXPECT_EQ(state->RecordCursor, 1);
        EXPECT_EQ(state->LabelCursor, 3);
        EXPECT_EQ(state->CatalogCount, 1);
        EXPECT_EQ(state->ListShown, 1);
        EXPECT_EQ(state->ResultTable[2].Address, "http://m");
        EXPECT_EQ(state->ResultTable[5].Title, "old");
        EXPECT_EQ(state->LibraryTable[4].Title, "alp");
    }
}

} // namespace
} // namespace vantorel
