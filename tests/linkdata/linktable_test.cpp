#include "linkdata/linkstate.h"
#include "linkdata/linktablefill.h"

#include "support/arenatext.h"
#include "support/systemmemory.h"
#include "support/tablecheck.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {
namespace {

void setRecord(LinkTable& table, int index, const std::string& title, const std::string& address) {
    table.set(index, &LinkRecord::Title, title);
    table.set(index, &LinkRecord::Address, address);
    EXPECT_TRUE(test::sound(table));
}

TEST(LinkTable, UntouchedTablesCostNoResidentMemory) {
    const long before = test::residentBytes();
    std::vector<std::unique_ptr<LinkState>> states;
    for (int i = 0; i < 16; ++i) // 64 tables of 100001 entries
        states.push_back(std::make_unique<LinkState>());
    EXPECT_LT(test::residentBytes() - before, 1024 * 1024);
}

TEST(LinkTable, EntriesHoldWhatWasWrittenAcrossTheWholeTable) {
    LinkTable table;
    // Entries below about 455 lie in ordinary pages, the rest in huge ones;
    // entry 455 straddles the two.
    const int indexes[] = {1, 454, 455, 456, 50000, LinkTable::kLastIndex};
    for (const int index : indexes)
        setRecord(table, index, "t" + std::to_string(index), "a" + std::to_string(index));
    for (const int index : indexes) {
        EXPECT_EQ(table[index].Title, "t" + std::to_string(index));
        EXPECT_EQ(table[index].Address, "a" + std::to_string(index));
        EXPECT_TRUE(table[index].Spare.empty());
    }
    EXPECT_TRUE(test::sound(table));
    EXPECT_EQ(table[2].Title, "");
    EXPECT_EQ(table[99999].Address, "");
    EXPECT_EQ(table[-1].Title, "");
    EXPECT_EQ(table[LinkTable::kLastIndex + 1].Title, "");
}

TEST(LinkTable, EntriesNeverWrittenReadAsEmpty) {
    LinkTable table;
    EXPECT_TRUE(test::sound(table));
    EXPECT_EQ(table[1].Title, "");
    table.set(3, &LinkRecord::Title, "x");
    EXPECT_TRUE(test::sound(table));
    EXPECT_EQ(table[3].Title, "x");
    EXPECT_EQ(table[3].Address, "");
    EXPECT_EQ(table[4].Title, "");
}

// Texts are rewritten again and again as skip lines pass through a record and
// as tables are refilled; blocks change hands between texts on the way. Each
// text must keep exactly its own bytes throughout.
TEST(LinkTable, RewrittenTextsKeepTheirOwnBytes) {
    LinkTable table;
    std::vector<std::string> expected(200);
    const std::size_t lengths[] = {0, 1, 7, 8, 9, 15, 16, 17, 64, 1023, 1024, 1025, 5000, 70000};
    std::size_t round = 0;
    for (int pass = 0; pass < 3; ++pass) {
        for (int index = 1; index < static_cast<int>(expected.size()); ++index, ++round) {
            const std::size_t length =
                lengths[(round * 7 + static_cast<std::size_t>(pass)) % std::size(lengths)];
            std::string text(length, static_cast<char>('a' + round % 26));
            if (!text.empty())
                text.back() = static_cast<char>(0x80 + index % 100); // bytes of any value
            table.set(index, &LinkRecord::Title, text);
            expected[static_cast<std::size_t>(index)] = text;
        }
        for (int index = 1; index < static_cast<int>(expected.size()); ++index)
            ASSERT_EQ(table[index].Title, expected[static_cast<std::size_t>(index)])
                << "pass " << pass << " entry " << index;
        ASSERT_TRUE(test::sound(table)) << "pass " << pass;
    }
}

TEST(LinkTable, TextsCanBeSetFromTextsOfTheSameOrAnotherTable) {
    LinkTable table;
    LinkTable other;
    const std::string longTitle(300, 'q');
    setRecord(table, 1, longTitle, "http://a");
    setRecord(other, 1, "short", "http://b");

    table.set(1, &LinkRecord::Title, table[1].Title); // onto itself
    EXPECT_EQ(table[1].Title, longTitle);
    table.set(1, &LinkRecord::Title, table[1].Title.view().substr(0, 3)); // its own front
    EXPECT_EQ(table[1].Title, "qqq");
    table.set(1, &LinkRecord::Title, table[1].Address); // another text of the entry
    EXPECT_EQ(table[1].Title, "http://a");
    other.set(2, &LinkRecord::Address, table[1].Title); // from another table
    EXPECT_EQ(other[2].Address, "http://a");
    EXPECT_EQ(other[1].Address, "http://b");
    EXPECT_TRUE(test::sound(table));
    EXPECT_TRUE(test::sound(other));
}

/// Binds `title` as entry `index`'s title, read into `table`'s arena.
void loadTitle(LinkTable& table, int index, std::string_view title) {
    {
        LinkTable::Fill fill(table);
        fill.bind(index, &LinkRecord::Title, test::copyIntoArena(fill.arena(), title));
        EXPECT_TRUE(test::sound(table)); // while the load runs, too
    }
    EXPECT_TRUE(test::sound(table));
}

/// Shares entry `from` of `lender` as entry `index` of `results`.
void shareTitle(LinkTable& results, int index, LinkTable& lender, int from) {
    results.share(index, &LinkRecord::Title, lender, lender[from].Title);
    EXPECT_TRUE(test::sound(results));
    EXPECT_TRUE(test::sound(lender));
}

// A table that shares another's texts keeps them when that table moves on
// to another lender, loads into the arena again or goes.
TEST(LinkTable, SharedTextsOutliveTheirLender) {
    auto first = std::make_unique<LinkTable>();
    auto second = std::make_unique<LinkTable>();
    LinkTable results;
    loadTitle(*first, 1, "first lender");
    loadTitle(*second, 1, "second lender");
    shareTitle(results, 1, *first, 1);
    EXPECT_EQ(results[1].Title.data(), (*first)[1].Title.data()); // a view, not a copy
    shareTitle(results, 2, *second, 1);
    EXPECT_TRUE(test::sound(*first)); // no borrower any more
    loadTitle(*first, 1, "reused");
    loadTitle(*first, 1, "reused again");
    first.reset();
    EXPECT_TRUE(test::sound(results));
    shareTitle(results, 3, *second, 1);
    second.reset();
    EXPECT_TRUE(test::sound(results));
    EXPECT_EQ(results[1].Title, "first lender");
    EXPECT_EQ(results[2].Title, "second lender");
    EXPECT_EQ(results[3].Title, "second lender");
}

// A shared text views the lender's bytes while the lender's next load runs
// (a search writes its results while the library is read) and gets a copy
// when that load ends, since the bytes then become the lender's spare.
TEST(LinkTable, SharedTextsAreViewsUntilTheLenderLoadsAgain) {
    LinkTable lender;
    LinkTable results;
    loadTitle(lender, 1, "shared");
    shareTitle(results, 1, lender, 1);
    const char* viewed = lender[1].Title.data();
    EXPECT_EQ(results[1].Title.data(), viewed);
    {
        LinkTable::Fill fill(lender);
        fill.bind(1, &LinkRecord::Title, test::copyIntoArena(fill.arena(), "next load"));
        EXPECT_EQ(results[1].Title.data(), viewed);
        EXPECT_TRUE(test::sound(results));
        EXPECT_TRUE(test::sound(lender));
    }
    EXPECT_TRUE(test::sound(results));
    EXPECT_TRUE(test::sound(lender));
    EXPECT_NE(results[1].Title.data(), viewed);
    EXPECT_EQ(results[1].Title, "shared");
}

TEST(LinkTable, TextsLongerThanTheStoreHoldsAreRefused) {
    // Address space for one byte more than a text may hold; never touched.
    const std::size_t size = TextStore::kLongestText + 1;
    const test::UntouchedBytes bytes(size);
    ASSERT_NE(bytes.data(), nullptr);
    LinkTable table;
    table.set(1, &LinkRecord::Title, "kept");
    EXPECT_THROW(table.set(1, &LinkRecord::Title, {bytes.data(), size}), std::length_error);
    EXPECT_EQ(table[1].Title, "kept");
    EXPECT_TRUE(test::sound(table));
}

// A table refilled with the same texts reuses the memory it has, which the
// window relies on for a search after a search to cost no more memory.
TEST(LinkTable, RefillingWithTheSameTextsTakesNoNewMemory) {
    LinkTable table;
    const std::string bytes(200, 't'); // texts are views of it: the test itself allocates nothing
    const auto fill = [&] {
        for (int index = 1; index <= 20000; ++index) {
            const std::string_view all = bytes;
            table.set(index, &LinkRecord::Title,
                      all.substr(0, static_cast<std::size_t>(20 + index % 60)));
            table.set(index, &LinkRecord::Address,
                      all.substr(0, static_cast<std::size_t>(30 + index % 70)));
        }
    };
    fill();
    const long before = test::residentBytes();
    for (int round = 0; round < 5; ++round)
        fill();
    EXPECT_LT(test::residentBytes() - before, 256 * 1024);
    EXPECT_TRUE(test::sound(table));
}

// The check itself: a text bound to bytes outside the table's arena (which
// Fill::bind asserts against in debug builds) is reported.
TEST(LinkTable, CheckInvariantsReportsATextViewingForeignBytes) {
#ifndef NDEBUG
    GTEST_SKIP() << "Fill::bind asserts on foreign bytes in this build";
#else
    const std::string foreign = "bytes the table does not keep";
    LinkTable table;
    {
        LinkTable::Fill fill(table);
        fill.arena();
        fill.bind(1, &LinkRecord::Title, foreign);
    }
    const ::testing::AssertionResult result = test::sound(table);
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("no one keeps"), std::string::npos)
        << result.message();
#endif
}

} // namespace
} // namespace vantorel
