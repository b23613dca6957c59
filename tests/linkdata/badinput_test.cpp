// Damaged, odd and hostile data: each case ends in a clear error or a sound
// result, never a crash, a hang or records lost without a word.

#include "linkdata/ioerror.h"
#include "linkdata/library.h"
#include "linkdata/linklistfile.h"
#include "linkdata/search.h"

#include "support/numberedlinks.h"
#include "support/records.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#ifndef _WIN32
#include "support/unixsocket.h"

#include <sys/stat.h>
#endif

namespace vantorel {
namespace {

using namespace std::string_literals;
using test::numberedLinks;
using test::Records;
using test::recordsOf;
using test::Titles;
using test::titlesOf;

/// 20 MiB of one byte: built where a test needs it, never as a shared constant
/// or test parameter (each test runs in a process of its own).
std::string twentyMegabytes() {
    return std::string(20 * 1024 * 1024, 'x');
}

// --- Link list files with odd bytes, read as home list, library and member file.

class ReadAlike : public ::testing::Test {
protected:
    ReadAlike() { state.ProgramDir = folder.dir(); }

    void expectReadAlike(const std::string& bytes, const Records& records) {
        const auto expectedCount = static_cast<int>(records.size());
        folder.write("vtsy.txt", bytes);
        LoadHomeList(state, state.HomeTable);
        EXPECT_EQ(state.ListCount, expectedCount);
        EXPECT_EQ(recordsOf(state.HomeTable, state.ListCount), records);

        folder.write("vtwzk.txt", bytes);
        LoadCatalog(state);
        LoadLibrary(state);
        EXPECT_EQ(state.ListCount, expectedCount);
        EXPECT_EQ(state.ListShown, expectedCount > 0 ? 1 : 0);
        EXPECT_EQ(recordsOf(state.LibraryTable, state.ListCount), records);

        // The same bytes once more as the catalog's one member, after one library record.
        folder.write("vtwzk.txt", "L\nl\n");
        folder.write("vtml.txt", "member\n");
        folder.write("member.txt", bytes);
        LoadCatalog(state);
        LoadLibrary(state);
        Records withLibrary = {{"L", "l"}};
        withLibrary.insert(withLibrary.end(), records.begin(), records.end());
        EXPECT_EQ(recordsOf(state.LibraryTable, state.ListCount), withLibrary);
    }

    test::TempFolder folder;
    LinkState state;
};

TEST_F(ReadAlike, TwentyMegabyteLinesWithoutLineEnd) {
    const std::string huge = twentyMegabytes();
    expectReadAlike(huge, {}); // a title cut off by the end
    expectReadAlike("T\n" + huge, {{"T", huge}});
}

struct BytesCase {
    const char* name;
    std::string bytes;
    Records records;
    friend void PrintTo(const BytesCase& c, std::ostream* os) { *os << c.name; }
};

class OddLinkListBytes : public ReadAlike, public ::testing::WithParamInterface<BytesCase> {};

TEST_P(OddLinkListBytes, ReadAlikeAsHomeListLibraryAndMember) {
    expectReadAlike(GetParam().bytes, GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OddLinkListBytes,
    ::testing::Values(
        BytesCase{"ZeroBytes", "", {}},                  // no line at all
        BytesCase{"OnlySkipLines", "-\n\n--\r\n-x", {}}, // "\r\n" alone is an empty line
        // A line of NUL bytes is not empty: it is a title or an address.
        BytesCase{"NulBytes", "A\0B\n\0\n\0-\n-\0\nb\0\n"s, {{"A\0B"s, "\0"s}, {"\0-"s, "b\0"s}}},
        // Broken double-byte text is kept as it stands; a lead byte never
        // swallows the line end, a CR or a Ctrl-Z after it.
        BytesCase{
            "InvalidAndTruncatedDoubleBytes",
            "\xD6\n\xD6\xD0\n\x81\r\n\xFF\xFE\xFD\n\xA3-x\nz\x80\n\xFE\x1A-junk\nw\n",
            {{"\xD6", "\xD6\xD0"}, {"\x81", "\xFF\xFE\xFD"}, {"\xA3-x", "z\x80"}, {"\xFE", "w"}}},
        // A lone CR is no line end: CR-only text is one line, a title without address.
        BytesCase{"OnlyCrLineEnds", "Home\rhttp://a\rB\rhttp://b\r", {}},
        BytesCase{"CrOnlyLinesBetweenLineFeeds", "T\rt\nU\ru\n", {{"Tt", "Uu"}}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// --- Folders and paths that cannot be read.

struct FailureCase {
    const char* name;
    std::function<std::string(test::TempFolder&)> prepare; ///< gives the program's folder
    std::function<void(LinkState&)> load;
    int code;
    const char* message;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class UnreadablePlaces : public ::testing::TestWithParam<FailureCase> {};

void loadCatalogAndLibrary(LinkState& state) {
    LoadCatalog(state);
    LoadLibrary(state);
}

void loadHomeList(LinkState& state) {
    LoadHomeList(state, state.HomeTable);
}

TEST_P(UnreadablePlaces, RaiseTheirErrorAndKeepTheCounters) {
    const FailureCase& c = GetParam();
    test::TempFolder folder;
    LinkState state;
    state.ProgramDir = c.prepare(folder);
    state.ListCount = 9;
    state.ListShown = 0;
    try {
        c.load(state);
        FAIL() << "no error raised";
    } catch (const InOutError& error) {
        EXPECT_EQ(error.code(), c.code);
        EXPECT_STREQ(error.what(), c.message);
    }
    EXPECT_EQ(state.ListCount, 9);
    EXPECT_EQ(state.ListShown, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Places, UnreadablePlaces,
    ::testing::Values(FailureCase{"LibraryFileIsAFolder",
                                  [](test::TempFolder& folder) {
                                      std::filesystem::create_directory(folder.path("vtwzk.txt"));
                                      std::filesystem::create_directory(folder.path("vtml.txt"));
                                      return folder.dir();
                                  },
                                  loadCatalogAndLibrary, 5, "File access denied"},
                      FailureCase{"HomeListInAMissingFolder",
                                  [](test::TempFolder& folder) { return folder.dir() + "gone/"; },
                                  loadHomeList, 3, "Invalid filename"},
                      FailureCase{
                          "LibraryInAMissingFolder",
                          [](test::TempFolder& folder) { return folder.dir() + "gone/deeper/"; },
                          loadCatalogAndLibrary, 3, "Invalid filename"},
                      FailureCase{"ProgramFolderIsAFile",
                                  [](test::TempFolder& folder) {
                                      folder.write("plain", "A\na\n");
                                      return folder.dir() + "plain/";
                                  },
                                  loadHomeList, 3, "Invalid filename"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

#ifndef _WIN32
// A home list or library file that is a FIFO or a device is no file to read:
// it could block or never end. (Not on Windows, whose file system holds
// neither FIFOs nor links to devices.)
INSTANTIATE_TEST_SUITE_P(
    SpecialFiles, UnreadablePlaces,
    ::testing::Values(FailureCase{"LibraryIsAFifo",
                                  [](test::TempFolder& folder) {
                                      ::mkfifo(folder.path("vtwzk.txt").c_str(), 0600);
                                      return folder.dir();
                                  },
                                  loadCatalogAndLibrary, kReadFaultCode, "I/O error 100"},
                      FailureCase{"HomeListLinksToADevice",
                                  [](test::TempFolder& folder) {
                                      std::filesystem::create_symlink("/dev/zero",
                                                                      folder.path("vtsy.txt"));
                                      return folder.dir();
                                  },
                                  loadHomeList, kReadFaultCode, "I/O error 100"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });
#endif

// --- A catalog or member name that is no regular file is passed over as a
// missing one is: the files around it are read, nothing is reported, and a
// FIFO does not wait for a writer.

struct NoFileCase {
    const char* name;
    std::string catalog; ///< between the names "before" and "after"
    std::function<void(test::TempFolder&)> prepare;
    friend void PrintTo(const NoFileCase& c, std::ostream* os) { *os << c.name; }
};

class NoRegularFile : public ::testing::TestWithParam<NoFileCase> {};

TEST_P(NoRegularFile, IsPassedOverLikeAMissingOne) {
    const NoFileCase& c = GetParam();
    test::TempFolder folder;
    folder.write("vtwzk.txt", "L\nl\n");
    folder.write("before.txt", "B\nb\n");
    folder.write("after.txt", "A\na\n");
    folder.write("vtml.txt", "before\n" + c.catalog + "\nafter\n");
    c.prepare(folder);
    LinkState state;
    state.ProgramDir = folder.dir();
    LoadCatalog(state);
    LoadLibrary(state);
    EXPECT_EQ(state.CatalogCount, 3 + std::count(c.catalog.begin(), c.catalog.end(), '\n'));
    EXPECT_EQ(titlesOf(state.LibraryTable, state.ListCount), (Titles{"L", "B", "A"}));
    EXPECT_EQ(state.ListShown, 1);
}

auto noFileCaseName = [](const auto& testCase) { return std::string(testCase.param.name); };

INSTANTIATE_TEST_SUITE_P(Members, NoRegularFile,
                         ::testing::Values(NoFileCase{"AFolder", "m",
                                                      [](test::TempFolder& folder) {
                                                          std::filesystem::create_directory(
                                                              folder.path("m.txt"));
                                                      }},
                                           NoFileCase{"AFolderWithAFileInside", "m",
                                                      [](test::TempFolder& folder) {
                                                          folder.write("m.txt/x", "X\nx\n");
                                                      }}),
                         noFileCaseName);

#ifndef _WIN32
INSTANTIATE_TEST_SUITE_P(
    SpecialMembers, NoRegularFile,
    ::testing::Values(NoFileCase{"AFifo", "m",
                                 [](test::TempFolder& folder) {
                                     ASSERT_EQ(::mkfifo(folder.path("m.txt").c_str(), 0600), 0);
                                 }},
                      NoFileCase{"ALinkToADeviceWithoutEnd", "m",
                                 [](test::TempFolder& folder) {
                                     std::filesystem::create_symlink("/dev/zero",
                                                                     folder.path("m.txt"));
                                 }},
                      NoFileCase{"ALinkToNull", "m",
                                 [](test::TempFolder& folder) {
                                     std::filesystem::create_symlink("/dev/null",
                                                                     folder.path("m.txt"));
                                 }},
                      NoFileCase{"AUnixSocket", "m",
                                 [](test::TempFolder& folder) {
                                     const int fd = test::bindUnixSocket(folder.path("m.txt"));
                                     ASSERT_GE(fd, 0);
                                     ::close(fd); // the name stays
                                 }},
                      NoFileCase{"ALinkToAFolder", "m",
                                 [](test::TempFolder& folder) {
                                     std::filesystem::create_directory(folder.path("d"));
                                     std::filesystem::create_directory_symlink(
                                         folder.path("d"), folder.path("m.txt"));
                                 }}),
    noFileCaseName);

// The catalog file itself, which is tested for existence like a member file.
TEST(CatalogFile, ThatIsAFifoCountsAsNone) {
    test::TempFolder folder;
    folder.write("vtwzk.txt", "L\nl\n");
    folder.write("m.txt", "M\nm\n");
    ASSERT_EQ(::mkfifo(folder.path("vtml.txt").c_str(), 0600), 0);
    LinkState state;
    state.ProgramDir = folder.dir();
    state.CatalogCount = 1;
    state.CatalogTable.set(1, &LinkRecord::Title, "m");
    LoadCatalog(state);
    LoadLibrary(state);
    EXPECT_EQ(state.CatalogCount, 0);
    EXPECT_EQ(titlesOf(state.LibraryTable, state.ListCount), Titles{"L"});
}
#else
// The names Windows keeps for its devices, with and without an extension
// and in either case; the member file's name is the catalog name and ".txt".
INSTANTIATE_TEST_SUITE_P(
    DeviceNames, NoRegularFile,
    ::testing::Values(NoFileCase{"NUL", "NUL", [](test::TempFolder&) {}},
                      NoFileCase{"CON", "CON", [](test::TempFolder&) {}},
                      NoFileCase{"AUX", "AUX", [](test::TempFolder&) {}},
                      NoFileCase{"PRN", "PRN", [](test::TempFolder&) {}},
                      NoFileCase{"COM1", "COM1", [](test::TempFolder&) {}},
                      NoFileCase{"LPT1", "LPT1", [](test::TempFolder&) {}},
                      NoFileCase{"CONIN", "CONIN$", [](test::TempFolder&) {}},
                      NoFileCase{"CONOUT", "CONOUT$", [](test::TempFolder&) {}},
                      NoFileCase{"NulWithExtension", "NUL.txt", [](test::TempFolder&) {}},
                      NoFileCase{"Com1WithExtension", "com1.txt", [](test::TempFolder&) {}},
                      NoFileCase{"InAFolder", "sub\\aux", [](test::TempFolder&) {}},
                      NoFileCase{"AllOfThem", "NUL\nCON\nAUX\nPRN\nCOM1\nLPT1\nCONIN$\nCONOUT$",
                                 [](test::TempFolder&) {}}),
    noFileCaseName);
#endif

// --- Catalogs naming odd things. The program's folder is root/prog/; beside
// it lies root/outside.txt, which no catalog name may bring in.

struct CatalogCase {
    const char* name;
    std::string catalog;
    int catalogCount;
    Titles titles;
    friend void PrintTo(const CatalogCase& c, std::ostream* os) { *os << c.name; }
};

class CatalogFolder : public ::testing::Test {
protected:
    CatalogFolder() {
        root.write("outside.txt", "OUTSIDE\nhttp://outside\n");
        root.write("prog/vtwzk.txt", "L\nl\n");
        root.write("prog/m.txt", "M\nm\n");
        std::filesystem::create_directories(root.path("prog/folder.txt"));
        state.ProgramDir = root.dir() + "prog/";
    }

    /// Loads the library with `catalog`; gives the library's titles.
    Titles load(const std::string& catalog) {
        root.write("prog/vtml.txt", catalog);
        LoadCatalog(state);
        LoadLibrary(state);
        EXPECT_EQ(state.ListShown, 1);
        return titlesOf(state.LibraryTable, state.ListCount);
    }

    test::TempFolder root;
    LinkState state;
};

TEST_F(CatalogFolder, TwentyMegabyteNameWithoutLineEndNamesNoFile) {
    const std::string huge = twentyMegabytes();
    EXPECT_EQ(load(huge), Titles{"L"});
    EXPECT_EQ(state.CatalogCount, 1);
    EXPECT_EQ(state.CatalogTable[1].Title, huge);
}

class OddCatalogs : public CatalogFolder, public ::testing::WithParamInterface<CatalogCase> {};

TEST_P(OddCatalogs, ReadOnlyTheMemberFilesInsideTheFolder) {
    EXPECT_EQ(load(GetParam().catalog), GetParam().titles);
    EXPECT_EQ(state.CatalogCount, GetParam().catalogCount);
}

std::string repeated(const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Catalogs, OddCatalogs,
    ::testing::Values(
        // The catalog read as a link list: its two lines make the record vtml/vtwzk.
        CatalogCase{"NamesItself", "vtml\nvtwzk\n", 2, {"L", "vtml", "L"}},
        CatalogCase{"NamesTheLibraryFile", "vtwzk\n v t w z k \n", 2, {"L", "L", "L"}},
        CatalogCase{"NamesAMissingFileAThousandTimes",
                    repeated("missing\n", 1000) + "m\n",
                    1001,
                    {"L", "M"}},
        CatalogCase{"NamesAFolder", "folder\nm\n", 2, {"L", "M"}},
        CatalogCase{"NamesLeavingTheFolder",
                    ". ./outside\nsub\\..\\..\\outside\n..\\outside\nm/../../outside\n",
                    4,
                    {"L"}},
        CatalogCase{"NameWithANulByte", "m\0x\n"s, 1, {"L"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// --- A library at the table's limit, in the library file and a member file.

struct LimitCase {
    const char* name;
    int libraryRecords;
    int memberRecords;
    const char* error; ///< nullptr: no error
    friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }
};

class LibraryLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LibraryLimit, HoldsOneHundredThousandRecordsAndNamesTheFileThatOverflows) {
    const LimitCase& c = GetParam();
    test::TempFolder folder;
    folder.write("vtwzk.txt", numberedLinks("l", c.libraryRecords));
    folder.write("vtml.txt", "sub\\member\n");
    folder.write("sub/member.txt", numberedLinks("m", c.memberRecords));
    LinkState state;
    state.ProgramDir = folder.dir();
    state.ListCount = 9;
    state.ListShown = 0;
    LoadCatalog(state);
    const int total = c.libraryRecords + c.memberRecords;
    if (c.error) {
        try {
            LoadLibrary(state);
            FAIL() << "no error raised";
        } catch (const LoadError& error) {
            EXPECT_STREQ(error.what(), c.error);
        }
        EXPECT_EQ(state.ListCount, 9);
        EXPECT_EQ(state.ListShown, 0);
    } else {
        LoadLibrary(state);
        EXPECT_EQ(state.ListCount, total);
        EXPECT_EQ(state.ListShown, 1);
    }
    // Whatever fitted is kept, in file order, up to the last entry.
    const int lastOfLibrary = std::min(c.libraryRecords, LinkTable::kLastIndex);
    EXPECT_EQ(state.LibraryTable[lastOfLibrary].Title, "l " + std::to_string(lastOfLibrary));
    if (c.memberRecords > 0) {
        const int lastOfMember = std::min(total, LinkTable::kLastIndex) - c.libraryRecords;
        EXPECT_EQ(state.LibraryTable[c.libraryRecords + 1].Title, "m 1");
        EXPECT_EQ(state.LibraryTable[LinkTable::kLastIndex].Title,
                  "m " + std::to_string(lastOfMember));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LibraryLimit,
    ::testing::Values(LimitCase{"ExactlyFullByLibraryFile", 100000, 0, nullptr},
                      LimitCase{"ExactlyFullAcrossTwoFiles", 60000, 40000, nullptr},
                      LimitCase{"OneTooManyInLibraryFile", 100001, 0,
                                "Too many links in vtwzk.txt (at most 100000)"},
                      LimitCase{"OneTooManyInMemberFile", 99999, 2,
                                "Too many links in sub/member.txt (at most 100000)"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// --- Keywords of odd bytes, searched in a library loaded from a file.

class OddKeywords : public ::testing::Test {
protected:
    OddKeywords() {
        state.ProgramDir = folder.dir();
        const std::string titles[] = {
            "Alpha",
            "\xD6\xD0\xCE\xC4", // two Chinese characters
            "\xA3\xC1",         // full-width capital A
            "x\xA3\x41",        // lead byte 0xA3 with the trail byte 'A'
            // The bytes of two Chinese characters after a first byte: the
            // trail of a full-width P, which lower-casing changes, or of a
            // character that it leaves alone.
            "\xA3\xD0\xC2\xCE\xC5",
            "\xB0\xD0\xC2\xCE\xC5",
            "a\0b"s,
            "Z\x1A-cut here", // the reader keeps "Z"
            longTitle,
        };
        std::string library;
        for (const std::string& title : titles)
            library += title + "\nhttp://x\n";
        folder.write("vtwzk.txt", library);
    }

    Titles search(std::string_view first, std::string_view second) {
        SearchLibrary(state, first, second);
        return titlesOf(state.ResultTable, state.ListCount);
    }

    const std::string longTitle = std::string(1 << 20, 'W');
    test::TempFolder folder;
    LinkState state;
};

TEST_F(OddKeywords, Table) {
    const struct {
        const char* name;
        std::string first;
        std::string second;
        Titles expected;
    } cases[] = {
        {"as long as the longest title", std::string(1 << 20, 'w'), "", {longTitle}},
        {"longer than every title", std::string((1 << 20) + 1, 'W'), "", {}},
        {"long second keyword", "w", std::string(1 << 20, 'W'), {longTitle}},
        {"Ctrl-Z", "\x1A", "", {}},
        {"Ctrl-Z bytes", "\x1A\x1A\x1A", "", {}},
        {"text then Ctrl-Z", "z\x1A", "", {}},
        {"text before the Ctrl-Z", "z", "", {"Z"}},
        {"NUL", "\0"s, "", {"a\0b"s}},
        {"NUL within", "A\0B"s, "", {"a\0b"s}},
        {"NUL bytes", "\0\0"s, "", {}},
        {"NUL as second keyword", "a", "\0"s, {"a\0b"s}},
        {"lone lead byte D6", "\xD6", "", {"\xD6\xD0\xCE\xC4"}},
        {"lone lead byte A3", "\xA3", "", {"\xA3\xC1", "x\xA3\x41", "\xA3\xD0\xC2\xCE\xC5"}},
        {"Chinese bytes across characters", "\xD0\xC2\xCE\xC5", "", {"\xB0\xD0\xC2\xCE\xC5"}},
        {"Chinese bytes after a full-width p",
         "\xA3\xF0\xC2\xCE\xC5",
         "",
         {"\xA3\xD0\xC2\xCE\xC5"}},
        {"lone lead byte 81", "\x81", "", {}},
        {"lone lead byte FE", "\xFE", "", {}},
        {"lone lead byte as second keyword", "alpha", "\xD6", {}},
        // 'A' after a lead byte is a trail byte: not lower-cased on either side.
        {"lead byte and trail A", "\xA3\x41", "", {"x\xA3\x41"}},
        {"lead byte and trail a", "\xA3\x61", "", {}},
        {"full-width small a", "\xA3\xE1", "", {"\xA3\xC1"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(search(c.first, c.second), c.expected) << c.name;
        EXPECT_EQ(state.ListCount, static_cast<int>(c.expected.size())) << c.name;
        EXPECT_EQ(state.ListShown, 1) << c.name;
    }
}

// --- Inputs on which a naive substring search takes the title's length times
// the keyword's: a title of 20 MiB of "a" and a keyword of 100000 "a", one
// "b" and 100000 "a" would take hours to search so; in linear time it takes
// a fraction of a second. Both the ASCII path (A-Z folded) and the path of
// other bytes (looked for as they stand) are tried, with the keyword absent
// and present at the very end.

TEST(PathologicalKeywords, AreSearchedInLinearTime) {
    const std::size_t titleSize = 20 * 1024 * 1024;
    const std::size_t half = 100000;
    for (const char filler : {'a', '\xB0'}) {
        const char other = filler == 'a' ? 'B' : '\xB1'; // 'B' is found as "b"
        const std::string keyword = std::string(half, filler) +
                                    static_cast<char>(filler == 'a' ? 'b' : other) +
                                    std::string(half, filler);
        const std::string plain(titleSize, filler);
        const std::string ending =
            plain + std::string(half, filler) + other + std::string(half, filler);
        for (const auto& [title, selected] : {std::pair{&plain, 0}, std::pair{&ending, 1}}) {
            test::TempFolder folder;
            folder.write("vtwzk.txt", *title + "\nhttp://a\n");
            LinkState state;
            state.ProgramDir = folder.dir();
            SearchLibrary(state, keyword, "");
            EXPECT_EQ(state.ListCount, selected) << "SearchLibrary, filler " << int(filler);
            state.ListCount = 1;
            SelectByKeywords(state, keyword, "");
            EXPECT_EQ(state.ListCount, selected) << "SelectByKeywords, filler " << int(filler);
        }
    }
}

TEST(LineTooLong, NamesItsFileLikeEveryLoadError) {
    const LoadError error = LineTooLongError("sub/member.txt");
    EXPECT_STREQ(error.what(), "Line too long in sub/member.txt (at most 4294967295 bytes)");
}

} // namespace
} // namespace vantorel
