// What a table's texts keep across loads: the bytes of each load are reused
// by the load after next, texts that a shorter load did not overwrite stay
// as they were, results never view bytes that a later load reuses (nor
// bytes of a table that is gone), and the memory held stays within a small
// factor of the texts that are live, whatever the order of loads and sets.

#include "linkdata/linklistfile.h"
#include "linkdata/search.h"

#include "support/numberedlinks.h"
#include "support/tablecheck.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

namespace vantorel {
namespace {

/// Bytes of the distinct texts of `table` that are not empty: what it must
/// keep, at the least. Texts that view the same bytes count once.
std::size_t liveBytes(const LinkTable& table) {
    std::size_t live = 0;
    const char* last = nullptr;
    for (int index = 1; index <= LinkTable::kLastIndex; ++index)
        for (const auto field : {&LinkRecord::Title, &LinkRecord::Address}) {
            const LinkText& text = table[index].*field;
            if (!text.empty() && text.data() != last)
                live += text.size();
            last = text.data();
        }
    return live;
}

constexpr std::size_t kMiB = 1024 * 1024;

/// Held memory is within this factor of the live texts, give or take a few
/// pages per chunk and what a store tolerates before it compacts.
constexpr std::size_t kHeldFactor = 3;
constexpr std::size_t kHeldSlack = 256 * 1024;

class TableMemory : public ::testing::Test {
protected:
    TableMemory() { state.ProgramDir = folder.dir(); }

    void loadHome(const std::string& bytes) {
        folder.write("vtsy.txt", bytes);
        LoadHomeList(state, state.LibraryTable);
        EXPECT_TRUE(test::sound(state));
    }

    void search(std::string_view first) {
        SearchLibrary(state, first, "");
        EXPECT_TRUE(test::sound(state));
    }

    test::TempFolder folder;
    LinkState state;
};

// Loads of 3, 1, 2 and 1 records: the arenas take turns, and records above
// each count keep the texts of the load that wrote them, however often the
// bytes under them were reused since. A cut-off record keeps the last line
// read into it: "cut", and in the last load the empty line after "d 1".
TEST_F(TableMemory, RecordsAboveTheCountSurviveTheReuseOfTheirBytes) {
    loadHome(test::numberedLinks("a", 3));
    loadHome(test::numberedLinks("b", 1));
    loadHome(test::numberedLinks("c", 2) + "cut");
    loadHome(test::numberedLinks("d", 1) + "\r\n");
    EXPECT_EQ(state.ListCount, 1);
    const std::pair<std::string, std::string> expected[] = {
        {"d 1", "http://d/1"}, {"", "http://c/2"}, {"cut", "http://a/3"}};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(state.LibraryTable[i].Title, expected[i - 1].first) << i;
        EXPECT_EQ(state.LibraryTable[i].Address, expected[i - 1].second) << i;
    }
}

// The window shows ResultTable after a home reload into LibraryTable only
// after a new search, but its records must never view reused bytes.
TEST_F(TableMemory, ResultsOutliveTheLibraryLoadsAfterThem) {
    folder.write("vtwzk.txt", test::numberedLinks("lib", 50));
    search("LIB 4");
    ASSERT_EQ(state.ListCount, 11); // lib 4, lib 40..lib 49
    for (int round = 0; round < 3; ++round)
        loadHome(test::numberedLinks("x", 60));
    EXPECT_EQ(state.ResultTable[1].Title, "lib 4");
    EXPECT_EQ(state.ResultTable[11].Address, "http://lib/49");
}

// Results view the library's bytes until a load is about to reuse them:
// records of an earlier, longer selection above the count included.
TEST_F(TableMemory, ResultsAboveTheCountOutliveTheLibraryLoadsToo) {
    folder.write("vtwzk.txt", test::numberedLinks("lib", 50));
    search("LIB 4");
    search("lib 5");
    ASSERT_EQ(state.ListCount, 2); // lib 5, lib 50
    for (int round = 0; round < 3; ++round)
        loadHome(test::numberedLinks("x", 60));
    EXPECT_EQ(state.ResultTable[2].Title, "lib 50");
    EXPECT_EQ(state.ResultTable[3].Title, "lib 41");
    EXPECT_EQ(state.ResultTable[11].Address, "http://lib/49");
}

// A library text set one by one (the about entry) is copied into the
// results, since the library gives its bytes up when it is set again.
TEST_F(TableMemory, ResultsOfTextsSetOneByOneAreCopies) {
    state.LibraryTable.set(1, &LinkRecord::Title, "about this program");
    state.LibraryTable.set(1, &LinkRecord::Address, "https://example.org/");
    state.ListCount = 1;
    SelectByKeywords(state, "ABOUT", "");
    ASSERT_EQ(state.ListCount, 1);
    EXPECT_TRUE(test::sound(state));
    state.LibraryTable.set(1, &LinkRecord::Title, std::string(300, 'z'));
    state.LibraryTable.set(1, &LinkRecord::Title, "a");
    EXPECT_TRUE(test::sound(state));
    EXPECT_EQ(state.ResultTable[1].Title, "about this program");
    EXPECT_EQ(state.ResultTable[1].Address, "https://example.org/");
}

// A copy of a small text that survives (record 3 above later counts) must
// not keep the memory of a large one copied beside it and overwritten since.
TEST_F(TableMemory, ASmallSurvivingCopyKeepsNoLargeTextAlive) {
    loadHome("t1\n" + std::string(3 * kMiB, 'x') + "\nt2\na2\nt3\na3\n");
    loadHome(test::numberedLinks("s", 1)); // records 2 and 3 are copied out
    loadHome(test::numberedLinks("s", 2)); // record 2 is overwritten
    for (int round = 0; round < 3; ++round)
        loadHome(test::numberedLinks("s", 1));
    EXPECT_EQ(state.LibraryTable[3].Title, "t3");
    EXPECT_LE(state.LibraryTable.heldBytes(),
              kHeldFactor * liveBytes(state.LibraryTable) + kHeldSlack);
}

// Texts set one by one, each larger than the last, next to a small one that
// stays: the blocks given up are not kept beside the live ones.
TEST_F(TableMemory, GrowingTextsSetOneByOneKeepLittleMore) {
    LinkTable& table = state.ResultTable;
    table.set(1, &LinkRecord::Title, "stay");
    for (std::size_t mib = 1; mib <= 5; ++mib) {
        table.set(2, &LinkRecord::Title, std::string(mib * kMiB, 'y'));
        EXPECT_LE(table.heldBytes(), kHeldFactor * liveBytes(table) + kHeldSlack) << mib;
        EXPECT_TRUE(test::sound(table)) << mib;
    }
    table.set(2, &LinkRecord::Title, "small");
    EXPECT_LE(table.heldBytes(), kHeldFactor * liveBytes(table) + kHeldSlack);
    EXPECT_EQ(table[1].Title, "stay");
}

// Searches, library loads of changing sizes and home loads in a random
// order: the results, copied as the library's bytes are reused, and the
// library's own copies stay within the bound after every step.
TEST_F(TableMemory, RandomLoadsAndSearchesKeepHeldMemoryNearTheLiveTexts) {
    std::mt19937 random(22);
    for (int step = 0; step < 60; ++step) {
        const int records = std::uniform_int_distribution<int>(1, 400)(random);
        const std::string padding(std::uniform_int_distribution<std::size_t>(0, 3000)(random), 'p');
        switch (random() % 3) {
        case 0:
            folder.write("vtwzk.txt", test::numberedLinks("lib" + padding, records));
            SearchLibrary(state, "LIB", std::to_string(random() % 10));
            break;
        case 1:
            loadHome(test::numberedLinks("home" + padding, records));
            break;
        default:
            state.ResultTable.set(std::uniform_int_distribution<int>(1, 500)(random),
                                  &LinkRecord::Address, padding);
        }
        ASSERT_TRUE(test::sound(state)) << "step " << step;
        for (const LinkTable* table : {&state.LibraryTable, &state.ResultTable})
            ASSERT_LE(table->heldBytes(), kHeldFactor * liveBytes(*table) + kHeldSlack)
                << "step " << step << (table == &state.ResultTable ? ", results" : ", library");
    }
}

TEST_F(TableMemory, AnUnusuallyLargeLoadGivesItsMemoryBack) {
    const std::size_t large = 24 * 1024 * 1024;
    loadHome("T\n" + std::string(large, 'x') + "\n");
    ASSERT_EQ(state.LibraryTable[1].Address.size(), large);
    EXPECT_GT(state.LibraryTable.heldBytes(), large);

    loadHome(test::numberedLinks("s", 10));
    loadHome(test::numberedLinks("s", 10));
    EXPECT_EQ(state.LibraryTable[10].Title, "s 10");
    EXPECT_LT(state.LibraryTable.heldBytes(), 4u * 1024 * 1024);

    // The same small load again and again keeps its memory.
    const std::size_t held = state.LibraryTable.heldBytes();
    for (int round = 0; round < 5; ++round)
        loadHome(test::numberedLinks("s", 10));
    EXPECT_LE(state.LibraryTable.heldBytes(), held);
}

} // namespace
} // namespace vantorel
