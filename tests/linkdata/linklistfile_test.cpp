/*
 * Checks how a link list file becomes records: a title line, then an address line, with empty
 * lines and lines beginning with '-' skipped wherever they stand. LoadHomeList reads vtsy.txt from
 * ProgramDir into the table it is given, from entry 1, and sets the counters at the end.
 * ReadLinkListFile takes a path and goes on from RecordCursor, so several files can fill one
 * table.
 */
#include "linkdata/ioerror.h"
#include "linkdata/linklistfile.h"

#include "support/numberedlinks.h"
#include "support/records.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vantorel {
namespace {

using test::numberedLinks;
using test::Records;
using test::recordsOf;

struct ReaderCase {
    const char* name;
    std::string bytes;
    Records records;
    // gtest finds this by argument-dependent lookup; without it, messages would show the parameter
    // as a dump of its raw bytes.
    friend void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }
};

class LinkListReader : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(LinkListReader, ReadsRecordsAndLeavesCounters) {
    test::TempFolder folder;
    folder.write("vtsy.txt", GetParam().bytes);
    LinkState state;
    state.ProgramDir = folder.dir();
    // These two counters belong to the catalog; arbitrary values show that loading the home list
    // leaves them alone.
    state.LabelCursor = 7;
    state.CatalogCount = 3;

    LoadHomeList(state, state.HomeTable);

    const Records& expected = GetParam().records;
    EXPECT_EQ(recordsOf(state.HomeTable, state.ListCount), expected);
    EXPECT_EQ(state.ListCount, static_cast<int>(expected.size()));
    EXPECT_EQ(state.RecordCursor, 1);
    // Holds for the cases without records too: a home list load sets ListShown to 1 even when
    // ListCount is 0, whereas an empty library leaves it at 0.
    EXPECT_EQ(state.ListShown, 1);
    EXPECT_EQ(state.LabelCursor, 7);
    EXPECT_EQ(state.CatalogCount, 3);
}

// Longer than 255 bytes, so a length kept in a single byte could not hold it.
const std::string kLong(300, 'L');

// Only a line's first byte decides whether it is skipped, so a blank or a byte order mark before
// '-' makes it a title. Ctrl-Z at the start of a line ends the file; further on it cuts off just
// the rest of that line. Some literals are split after \x1A because a following B or b would be
// read as another hex digit. A title that never gets its address is not counted.
INSTANTIATE_TEST_SUITE_P(
    Files, LinkListReader,
    ::testing::Values(
        ReaderCase{"Empty", "", {}},
        ReaderCase{"NoFinalLineEnd", "T\nhttp://a", {{"T", "http://a"}}},
        ReaderCase{"FinalLf", "T\nhttp://a\n", {{"T", "http://a"}}},
        ReaderCase{"FinalCrLf", "T\r\nhttp://a\r\n", {{"T", "http://a"}}},
        ReaderCase{"MixedLineEnds", "A\r\na\nB\nb\r\n", {{"A", "a"}, {"B", "b"}}},
        ReaderCase{"SkipLinesEverywhere",
                   "\n-\n--x\nA\n\n-note\na\n-\n\nB\n-\nb",
                   {{"A", "a"}, {"B", "b"}}},
        ReaderCase{"AddressBeginningWithDashIsSkipped", "A\n-a\nreal\n", {{"A", "real"}}},
        ReaderCase{"BlankLinesAreTexts", "   \n \n", {{"   ", " "}}},
        ReaderCase{"BlankThenDashIsATitle", " -x\na\n", {{" -x", "a"}}},
        ReaderCase{"LoneCrDropped", "A\rB\na\n", {{"AB", "a"}}},
        ReaderCase{"LongLineReadWhole", kLong + "\n" + kLong + "\n", {{kLong, kLong}}},
        ReaderCase{"ByteOrderMarkBeforeDash", "\xEF\xBB\xBF-A\na\n", {{"\xEF\xBB\xBF-A", "a"}}},
        ReaderCase{"CtrlZWhereARecordBegins",
                   "A\na\n\x1A"
                   "B\nb\n",
                   {{"A", "a"}}},
        ReaderCase{"CtrlZWhereAnAddressBegins",
                   "A\na\nB\n\x1A"
                   "b\nC\nc\n",
                   {{"A", "a"}}},
        ReaderCase{"CtrlZInsideATitle", "A\x1Ajunk\na\n", {{"A", "a"}}},
        ReaderCase{"TrailingSkipLines", "A\na\n\n-\n", {{"A", "a"}}},
        ReaderCase{"OnlySkipLines", "\n-\n\n", {}},
        ReaderCase{"TitleWithoutAddress", "A\na\nB\n", {{"A", "a"}}},
        ReaderCase{"TitleThenSkipLinesAtEnd", "A\na\nB\n-\n\n", {{"A", "a"}}},
        ReaderCase{"BlankTitleAtEnd", "A\na\n  ", {{"A", "a"}}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(LoadHomeList, ShortLoadAfterLongOneKeepsOldRecordsBeyondTheCount) {
    test::TempFolder folder;
    folder.write("vtsy.txt", numberedLinks("T", 500));
    LinkState state;
    state.ProgramDir = folder.dir();
    LoadHomeList(state, state.LibraryTable);
    ASSERT_EQ(state.ListCount, 500);

    folder.write("vtsy.txt", "A\na\nB\nb\nC\nc\n");
    LoadHomeList(state, state.LibraryTable);

    // Loading does not clear the table: entries 4 to 500 still hold the first file's records, so
    // readers must stop at ListCount.
    EXPECT_EQ(state.ListCount, 3);
    EXPECT_EQ(state.LibraryTable[3].Title, "C");
    EXPECT_EQ(state.LibraryTable[4].Title, "T 4");
    EXPECT_EQ(state.LibraryTable[500].Address, "http://T/500");
}

TEST(LoadHomeList, MissingFileRaisesFileNotFoundAndLeavesCounters) {
    test::TempFolder folder;
    LinkState state;
    state.ProgramDir = folder.dir();
    state.ListCount = 4;

    try {
        LoadHomeList(state, state.HomeTable);
        FAIL() << "no error raised";
    } catch (const InOutError& error) {
        EXPECT_EQ(error.code(), 2);
        EXPECT_STREQ(error.what(), "File not found");
    }
    EXPECT_EQ(state.RecordCursor, 1);
    // ListCount keeps the value set above and ListShown stays 0, since both are written only after
    // a successful read.
    EXPECT_EQ(state.ListCount, 4);
    EXPECT_EQ(state.ListShown, 0);
}

TEST(ReadLinkListFile, RecordCutOffByTheEndStaysInTheTableAsRead) {
    test::TempFolder folder;
    // "B" goes into entry 2 as its title, then "-x" into the address before it is recognised as a
    // skip line. A next line would overwrite it, but the file ends, so entry 2 stays half read and
    // outside the count.
    folder.write("vtsy.txt", "A\na\nB\n-x\n");
    LinkState state;
    state.ProgramDir = folder.dir();
    LoadHomeList(state, state.HomeTable);
    EXPECT_EQ(state.ListCount, 1);
    EXPECT_EQ(state.HomeTable[2].Title, "B");
    EXPECT_EQ(state.HomeTable[2].Address, "-x"); // the last line read, though a skip line
}

TEST(ReadLinkListFile, ContinuesFromTheRecordCursor) {
    test::TempFolder folder;
    folder.write("a.txt", "A\na\n");
    folder.write("b.txt", "B\nb\n");
    LinkState state;
    state.RecordCursor = 1;
    ReadLinkListFile(state, folder.path("a.txt"), state.LibraryTable);
    ReadLinkListFile(state, folder.path("b.txt"), state.LibraryTable);
    // The cursor names the next free entry: 1 at the start, 2 after the first file, 3 after the
    // second, so the number of records is the cursor less one.
    EXPECT_EQ(state.RecordCursor, 3);
    EXPECT_EQ(recordsOf(state.LibraryTable, 2), (Records{{"A", "a"}, {"B", "b"}}));
}

TEST(ReadLinkListFile, TableHoldsExactlyOneHundredThousandRecords) {
    test::TempFolder folder;
    // The skip lines after the last record must not be taken for the start of record 100001, which
    // would raise the error.
    folder.write("vtsy.txt", numberedLinks("t", 100000) + "\n-\n");
    LinkState state;
    state.ProgramDir = folder.dir();
    LoadHomeList(state, state.HomeTable);
    EXPECT_EQ(state.ListCount, 100000);
    EXPECT_EQ(state.HomeTable[100000].Address, "http://t/100000");
}

TEST(ReadLinkListFile, OneRecordTooManyIsAnErrorThatKeepsWhatWasRead) {
    test::TempFolder folder;
    folder.write("vtsy.txt", numberedLinks("t", 100001));
    LinkState state;
    state.ProgramDir = folder.dir();
    try {
        LoadHomeList(state, state.HomeTable);
        FAIL() << "no error raised";
    } catch (const LoadError& error) {
        EXPECT_STREQ(error.what(), "Too many links in vtsy.txt (at most 100000)");
    }
    // The error comes only when the record after the last entry is met, so all 100000 before it
    // are in the table, though ListCount was never set.
    EXPECT_EQ(state.HomeTable[100000].Title, "t 100000");
    EXPECT_EQ(state.ListCount, 0);
    EXPECT_EQ(state.ListShown, 0);
}

} // namespace
} // namespace vantorel
