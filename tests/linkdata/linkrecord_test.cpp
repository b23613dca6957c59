/*
 * Checks that link tables take up memory only where they are written and that entries never
 * written read as empty. at() gives an entry for writing, while operator[] reads and accepts
 * indexes outside the table.
 */
#include "linkdata/linkstate.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

namespace vantorel {
namespace {

/// Resident memory of this process in bytes.
long residentBytes() {
    long pages = 0;
    long resident = 0;
    // The first two fields of statm are total and resident size, counted in pages, here taken as
    // 4096 bytes.
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * 4096;
}

TEST(LinkTable, UntouchedTablesCostNoResidentMemory) {
    const long before = residentBytes();
    std::vector<std::unique_ptr<LinkState>> states;
    for (int i = 0; i < 16; ++i) // 64 tables of 100001 entries
        states.push_back(std::make_unique<LinkState>());
    // The tables have 6,400,064 entries in all, so touching even one byte of each would exceed
    // this 1 MiB.
    EXPECT_LT(residentBytes() - before, 1024 * 1024);
}

TEST(LinkTable, EntriesHoldWhatWasWrittenAcrossTheWholeTable) {
    LinkTable table;
    // Entries below about 4000 lie in ordinary pages, the rest in large ones.
    const int indexes[] = {1, 4095, 4096, 4097, 50000, LinkTable::kLastIndex};
    for (const int index : indexes)
        table.at(index) = {"t" + std::to_string(index), "a" + std::to_string(index), {}};
    for (const int index : indexes) {
        EXPECT_EQ(table[index].Title, "t" + std::to_string(index));
        EXPECT_EQ(table[index].Address, "a" + std::to_string(index));
    }
    EXPECT_EQ(table[2].Title, "");
    EXPECT_EQ(table[99999].Address, "");
    // One index below and one above the table: both read as an empty record.
    EXPECT_EQ(table[-1].Title, "");
    EXPECT_EQ(table[LinkTable::kLastIndex + 1].Title, "");
}

TEST(LinkTable, EntriesNeverWrittenReadAsEmpty) {
    LinkTable table;
    EXPECT_EQ(table[1].Title, "");
    table.at(3).Title = "x";
    EXPECT_EQ(table[3].Title, "x");
    EXPECT_EQ(table[4].Title, "");
}

} // namespace
} // namespace vantorel
