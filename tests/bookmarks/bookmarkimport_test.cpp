// The import as a whole, into a program folder: the member file and the
// catalog line, the other files left byte for byte, the library's cap, and
// every kind of bad source changing nothing.

#include "bookmarks/bookmarkimport.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace bookmarks {
namespace {
namespace fs = std::filesystem;

const fs::path kFixtures = VANTOREL_BOOKMARK_FIXTURES;

/// Every file of a folder with its bytes, to see that nothing changed.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        files[fs::relative(entry.path(), folder).generic_string()] = bytes.str();
    }
    return files;
}

/// A program folder with its data files.
void writeDataFiles(const vantorel::test::TempFolder& folder) {
    folder.write("vtsy.txt", "Home\r\nhttp://home.example/\r\n");
    folder.write("vtwzk.txt", "Library\r\nhttp://library.example/\r\n");
    folder.write("vtml.txt", "news\r\n  old \r\n");
    folder.write("news.txt", "News\r\nhttp://news.example/\r\n");
}

TEST(BookmarkImport, WritesOneMemberFileListedOnceAndTouchesNothingElse) {
    vantorel::test::TempFolder folder;
    writeDataFiles(folder);
    const auto before = snapshot(folder.dir());
    const ImportOutcome first = importBookmarks({kFixtures / "Bookmarks"}, folder.dir());
    ASSERT_EQ(first.status, 0) << first.message;
    EXPECT_EQ(first.message, (kFixtures / "Bookmarks").string() +
                                 ": 4 links into bookmarks.txt (left out: 1 repeated address, "
                                 "1 chrome:)");
    auto after = snapshot(folder.dir());
    EXPECT_EQ(after["vtml.txt"], "news\r\n  old \r\nbookmarks\r\n");
    const std::string member = after["bookmarks.txt"];
    EXPECT_NE(member.find("\r\nDebian\r\nhttps://www.debian.org/\r\n"), std::string::npos);
    after.erase("vtml.txt");
    after.erase("bookmarks.txt");
    auto unchanged = before;
    unchanged.erase("vtml.txt");
    EXPECT_EQ(after, unchanged);

    // Again: the file is replaced by the same, the catalog keeps its one line.
    ASSERT_EQ(importBookmarks({kFixtures / "Bookmarks"}, folder.dir()).status, 0);
    const auto again = snapshot(folder.dir());
    EXPECT_EQ(again.at("vtml.txt"), "news\r\n  old \r\nbookmarks\r\n");
    EXPECT_EQ(again.at("bookmarks.txt"), member);
    EXPECT_EQ(again.size(), before.size() + 1);
}

TEST(BookmarkImport, SeveralSourcesEachGetTheirOwnFileAndANewCatalog) {
    vantorel::test::TempFolder folder;
    folder.write("vtwzk.txt", "");
    const ImportOutcome outcome = importBookmarks(
        {kFixtures / "chrome.html", kFixtures / "safari.html", kFixtures / "Bookmarks"},
        folder.dir());
    ASSERT_EQ(outcome.status, 0) << outcome.message;
    const auto files = snapshot(folder.dir());
    EXPECT_EQ(files.at("vtml.txt"), "chrome\r\nsafari\r\nbookmarks\r\n");
    // Every title of chrome.html encodes in code page 936; firefox.html's do not.
    EXPECT_NE(files.at("chrome.txt").find("\xB0\xD9\xB6\xC8"), std::string::npos); // 百度
    ASSERT_EQ(importBookmarks({kFixtures / "firefox.html"}, folder.dir()).status, 0);
    EXPECT_NE(snapshot(folder.dir()).at("firefox.txt").find("Caf\xC3\xA9"), std::string::npos);
}

TEST(BookmarkImport, AnImportPastTheLibrarysCapSaysSoAndWritesNothing) {
    vantorel::test::TempFolder folder;
    std::string library;
    for (int i = 0; i < 99996; ++i)
        library += "t" + std::to_string(i) + "\nhttp://x.example/\n";
    folder.write("vtwzk.txt", library);
    folder.write("vtml.txt", "bookmarks\nbookmarks\n"); // listed twice: read twice
    folder.write("bookmarks.txt", "Old\nhttp://old.example/\n");
    const auto before = snapshot(folder.dir());
    const ImportOutcome outcome = importBookmarks({kFixtures / "Bookmarks"}, folder.dir());
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.message, "the library would hold 100004 links, more than its 100000; "
                               "nothing was written");
    EXPECT_EQ(snapshot(folder.dir()), before);

    // Up to the cap it comes in: the old file's one record gives way to the new four.
    folder.write("vtml.txt", "bookmarks\n");
    EXPECT_EQ(importBookmarks({kFixtures / "Bookmarks"}, folder.dir()).status, 0);
}

TEST(BookmarkImport, ABadSourceFailsWithOneLineAndChangesNothing) {
    vantorel::test::TempFolder sources;
    std::ifstream in(kFixtures / "Bookmarks", std::ios::binary);
    std::stringstream json;
    json << in.rdbuf();
    sources.write("truncated.json", json.str().substr(0, 700));
    sources.write("notes.txt", "Debian\r\nhttp://www.debian.org/\r\n");
    sources.write("empty.html", "");
    sources.write("plain.sqlite", std::string("SQLite format 3\0", 16) + std::string(2000, 'x'));
    sources.write("folder/placeholder", "");
    const struct {
        std::string file;
        std::string what;
    } cases[] = {
        {"missing.html", "no such file"},
        {"folder", "is a folder, not a bookmarks file"},
        {"empty.html", "is empty, not a bookmarks file"},
        {"notes.txt", "not a bookmarks file (neither"},
        {"truncated.json", "malformed JSON at byte "},
        {"plain.sqlite", "cannot be read as an SQLite database: "},
    };
    vantorel::test::TempFolder folder;
    writeDataFiles(folder);
    const auto before = snapshot(folder.dir());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A good source beside it does not come in either.
        const fs::path bad = fs::path(sources.dir()) / c.file;
        const ImportOutcome outcome =
            importBookmarks({kFixtures / "chrome.html", bad}, folder.dir());
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.message.rfind(bad.string() + ": " + c.what, 0), 0u) << outcome.message;
        EXPECT_EQ(outcome.message.find('\n'), std::string::npos);
        EXPECT_EQ(snapshot(folder.dir()), before);
    }
}

TEST(BookmarkImport, AMemberFileThatCannotBeReplacedChangesNothing) {
    vantorel::test::TempFolder folder;
    writeDataFiles(folder);
    folder.write("chrome.txt/inside", "a folder where the member file would go");
    const auto before = snapshot(folder.dir());
    const ImportOutcome outcome = importBookmarks({kFixtures / "chrome.html"}, folder.dir());
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.message.find("chrome.txt"), std::string::npos) << outcome.message;
    EXPECT_EQ(snapshot(folder.dir()), before); // no temporary file left either
}

} // namespace
} // namespace bookmarks
