/*
 * Writes catalog, library and member files into a temporary folder, loads them and checks what is
 * left in LinkState. LoadCatalog turns the lines of vtml.txt into names; LoadLibrary then reads
 * vtwzk.txt and the file each name leads to, gathering all records in one table. The names pass
 * from one to the other through the state, so the catalog has to be loaded first. SearchLibrary
 * needs no load before it.
 */
#include "linkdata/ioerror.h"
#include "linkdata/library.h"
#include "linkdata/search.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace vantorel {
namespace {

// gtest builds a new fixture object for each test, so no files or counters carry over from one
// test to the next.
class Library : public ::testing::Test {
protected:
    Library() { state.ProgramDir = folder.dir(); }

    // Table entries count from 1, so the loop includes CatalogCount itself, and a count of 0 gives
    // an empty list.
    std::vector<std::string> catalogNames() const {
        std::vector<std::string> names;
        for (int i = 1; i <= state.CatalogCount; ++i)
            names.push_back(state.CatalogTable[i].Title.str());
        return names;
    }

    std::vector<std::string> libraryTitles() const {
        std::vector<std::string> titles;
        for (int i = 1; i <= state.ListCount; ++i)
            titles.push_back(state.LibraryTable[i].Title.str());
        return titles;
    }

    void load() {
        LoadCatalog(state);
        LoadLibrary(state);
    }

    test::TempFolder folder;
    LinkState state;
};

TEST_F(Library, CatalogRemovesBlanksAndIgnoresEmptyLines) {
    // Only the blank 0x20 is removed, wherever it stands: "  my  list " becomes "mylist", but the
    // tab and the two-byte wide blank stay. A leading '-' does not skip a line here, as it does in
    // a link list.
    folder.write("vtml.txt", "\n   \n  my  list \r\n-dash\n\n\t tab\n\xA1\xA1wide\n  \n");
    LoadCatalog(state);
    EXPECT_EQ(catalogNames(),
              (std::vector<std::string>{"mylist", "-dash", "\ttab", "\xA1\xA1wide"}));
    EXPECT_EQ(state.LabelCursor, 4);
}

TEST_F(Library, NoCatalogOrEmptyCatalogMeansLibraryFileAlone) {
    folder.write("vtwzk.txt", "A\na\n");
    // A count left from an earlier load: were it not reset to 0, LoadLibrary would go on to look
    // for five names.
    state.CatalogCount = 5;
    load();
    EXPECT_EQ(state.CatalogCount, 0);
    EXPECT_EQ(libraryTitles(), (std::vector<std::string>{"A"}));

    folder.write("vtml.txt", "");
    load();
    EXPECT_EQ(state.CatalogCount, 0);
    EXPECT_EQ(libraryTitles(), (std::vector<std::string>{"A"}));
}

TEST_F(Library, CatalogThatIsAFolderCountsAsMissing) {
    std::filesystem::create_directory(folder.path("vtml.txt"));
    folder.write("vtwzk.txt", "A\na\n");
    load();
    EXPECT_EQ(state.CatalogCount, 0);
    EXPECT_EQ(state.ListCount, 1);
}

TEST_F(Library, MemberFilesFollowTheLibraryInCatalogOrder) {
    folder.write("vtwzk.txt", "L1\nl\nL2\nl\n");
    // Nine names, five files: "b" stands twice and is loaded twice, both spellings of sub/deep
    // reach the same file, and "notes.txt" still gets ".txt" added. "missing", "afolder" and
    // "b.txt/x", which treats a file as a folder, give no records and no error.
    folder.write("vtml.txt",
                 " b \nmissing\n-a\nb\nnotes.txt\nsub\\deep\nsub/deep\nafolder\nb.txt/x\n");
    folder.write("b.txt", "B\nb\n");
    std::filesystem::create_directory(folder.path("afolder.txt")); // skipped, as missing
    folder.write("-a.txt", "A\na\n");
    folder.write("notes.txt.txt", "N\nn\n");
    folder.write("sub/deep.txt", "D\nd\n");
    load();
    EXPECT_EQ(libraryTitles(),
              (std::vector<std::string>{"L1", "L2", "B", "A", "B", "N", "D", "D"}));
    EXPECT_EQ(state.RecordCursor, 1);
    EXPECT_EQ(state.ListShown, 1);
    EXPECT_EQ(state.LabelCursor, 10); // one past the last of the 9 catalog names
}

TEST_F(Library, ChineseCatalogNamesFindTheirFiles) {
    folder.write("vtwzk.txt", "");
    folder.write("vtml.txt", "\xD6\xD0\xCE\xC4\n"); // "中文" in code page 936
    folder.write("中文.txt", "Z\nz\n");
    load();
    EXPECT_EQ(libraryTitles(), (std::vector<std::string>{"Z"}));
}

TEST_F(Library, NamesReachingOutsideTheFolderArePassedOver) {
    test::TempFolder outside;
    outside.write("secret.txt", "S\ns\n");
    folder.write("vtwzk.txt", "");
    // One name climbs out with ".." and one is an absolute path, both aimed at the file just
    // written outside. "ok" comes last to show that the walk goes on after a refused name.
    folder.write("vtml.txt",
                 "../" + std::filesystem::path(outside.dir()).parent_path().filename().string() +
                     "/secret\n" + outside.dir() + "secret\nok\n");
    folder.write("ok.txt", "K\nk\n");
    load();
    EXPECT_EQ(libraryTitles(), (std::vector<std::string>{"K"}));
}

TEST(MemberFilePath, FormsPathsInsideTheProgramFolderOnly) {
    const std::string dir = "/p/";
    EXPECT_EQ(MemberFilePath(dir, "a"), "/p/a.txt");
    EXPECT_EQ(MemberFilePath(dir, "a.txt"), "/p/a.txt.txt");
    EXPECT_EQ(MemberFilePath(dir, "sub\\a"), "/p/sub/a.txt");
    EXPECT_EQ(MemberFilePath(dir, "..a"), "/p/..a.txt");
    EXPECT_EQ(MemberFilePath(dir, "./a"), "/p/./a.txt");
    // A ".." is refused wherever it is a whole path component, even in "a\..\b", which would end
    // up inside the folder again; "..a" above is an ordinary name.
    for (const char* unsafe :
         {"/etc/passwd", "\\\\host\\share", "..", "../a", "a/../../b", "a\\..\\b"})
        EXPECT_EQ(MemberFilePath(dir, unsafe), std::nullopt) << unsafe;
    // The length is given because a string built from the bare literal would end at the NUL,
    // leaving the valid name "a".
    EXPECT_EQ(MemberFilePath(dir, std::string("a\0b", 3)), std::nullopt);
}

TEST_F(Library, SearchReadsEveryFileAnew) {
    folder.write("vtwzk.txt", "Alpha\nhttp://a\n");
    folder.write("vtml.txt", "m\n");
    folder.write("m.txt", "alphabet\nhttp://m\n");
    SearchLibrary(state, "ALPHA", "");
    EXPECT_EQ(state.ListCount, 2);
    EXPECT_EQ(state.ResultTable[2].Address, "http://m");

    // The member's record no longer holds the keyword, so only "Alpha" from vtwzk.txt is found; a
    // result kept from the first search would still count 2.
    folder.write("m.txt", "beta\nhttp://b\n");
    SearchLibrary(state, "alpha", "");
    EXPECT_EQ(state.ListCount, 1);
    EXPECT_EQ(state.ListShown, 1);
    EXPECT_EQ(state.RecordCursor, 1);
}

TEST_F(Library, EmptyLibraryGivesNothingShown) {
    folder.write("vtwzk.txt", "-\n\n");
    // Set beforehand so that the 0 expected below must come from the load and not from the initial
    // state.
    state.ListShown = 1;
    load();
    EXPECT_EQ(state.ListCount, 0);
    EXPECT_EQ(state.ListShown, 0);
    EXPECT_EQ(state.RecordCursor, 1);
    EXPECT_EQ(state.LabelCursor, 1); // no catalog name to walk
}

TEST_F(Library, MissingLibraryFileRaisesAfterTheCatalogWasRead) {
    folder.write("vtml.txt", "x\ny\n");
    // Values no successful load of these files would leave, to show that a failed one does not
    // touch them. Unlike a member file, vtwzk.txt may not be missing.
    state.ListCount = 9;
    state.ListShown = 0;
    LoadCatalog(state);
    EXPECT_EQ(state.CatalogCount, 2);
    try {
        LoadLibrary(state);
        FAIL() << "no error raised";
    } catch (const InOutError& error) {
        EXPECT_EQ(error.code(), 2);
    }
    EXPECT_EQ(state.ListCount, 9);
    EXPECT_EQ(state.ListShown, 0);
}

#ifndef _WIN32
// (Not on Windows, which has no links to such files in its file system.)
TEST_F(Library, UnreadableMemberFileStopsTheLoadKeepingEarlierRecords) {
    folder.write("vtwzk.txt", "L\nl\n");
    folder.write("vtml.txt", "m\nafter\n");
    // A regular file that opens but cannot be read, even by root: the
    // process's own memory, whose first page is never mapped (EIO).
    std::filesystem::create_symlink("/proc/self/mem", folder.path("m.txt"));
    state.ListCount = 9;
    state.ListShown = 0;
    LoadCatalog(state);
    try {
        LoadLibrary(state);
        FAIL() << "no error raised";
    } catch (const InOutError& error) {
        EXPECT_EQ(error.code(), kReadFaultCode);
        EXPECT_STREQ(error.what(), "I/O error 100");
    }
    EXPECT_EQ(state.LabelCursor, 1); // the catalog name whose file failed
    // Records go into the table as they are read, but ListCount and ListShown are set only once
    // all files are done. After an error the table and its count therefore need not belong
    // together.
    EXPECT_EQ(state.LibraryTable[1].Title, "L");
    EXPECT_EQ(state.ListCount, 9);
    EXPECT_EQ(state.ListShown, 0);
}
#endif

TEST_F(Library, TooManyCatalogNamesIsAnError) {
    std::string names;
    // Starting at 0 and including kLastIndex makes kLastIndex + 1 names, one more than entries 1
    // to kLastIndex can take.
    for (int i = 0; i <= LinkTable::kLastIndex; ++i)
        names += "n" + std::to_string(i) + "\n";
    folder.write("vtml.txt", names);
    state.CatalogCount = 2;
    EXPECT_THROW(LoadCatalog(state), LoadError);
    EXPECT_EQ(state.CatalogCount, 2);
    EXPECT_EQ(state.LabelCursor, LinkTable::kLastIndex); // the names stored before the error
}

} // namespace
} // namespace vantorel
