// Firefox's places.sqlite: the bookmarks under the four roots, not the
// tags; read while another connection holds the database locked, and left
// as it was.

#include "bookmarks/firefoxplaces.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>

namespace bookmarks {
namespace {

// Creates small SQLite databases with Firefox's two bookmark tables, reads them with
// readFirefoxPlaces and compares the records as lines. kSchema and kExpected belong together: a
// changed row in one usually means a changed line in the other, and two tests use both. The locked
// case keeps a writing connection open during the read and compares the files' bytes around it, so
// the order of its steps matters. The last test covers databases that must be refused with a
// SourceError.
constexpr const char* kSchema = R"(
    CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR,
        rev_host LONGVARCHAR, visit_count INTEGER DEFAULT 0, guid TEXT);
    CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER DEFAULT NULL,
        parent INTEGER, position INTEGER, title LONGVARCHAR, keyword_id INTEGER,
        folder_type TEXT, dateAdded INTEGER, lastModified INTEGER, guid TEXT);
    INSERT INTO moz_bookmarks (id, type, parent, position, title, guid) VALUES
        (1, 2, 0, 0, '', 'root________'), (2, 2, 1, 0, 'menu', 'menu________'),
        (3, 2, 1, 1, 'toolbar', 'toolbar_____'), (4, 2, 1, 2, 'tags', 'tags________'),
        (5, 2, 1, 3, 'unfiled', 'unfiled_____'), (6, 2, 1, 4, 'mobile', 'mobile______');
    INSERT INTO moz_places (id, url, title) VALUES
        (1, 'https://www.mozilla.org/', 'Mozilla page title'),
        (2, 'https://developer.mozilla.org/', 'MDN Web Docs'),
        (3, 'place:sort=8&maxResults=10', NULL),
        (4, 'https://tagged.example/', 'Tagged page'),
        (5, 'https://m.example/', 'Mobile');
    -- menu: a folder with two bookmarks, stored out of their order
    INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, guid) VALUES
        (10, 2, NULL, 2, 0, 'Dev', 'dev_folder__'),
        (11, 1, 2, 10, 1, NULL, 'bm_mdn______'),
        (12, 1, 1, 10, 0, 'Mozilla', 'bm_mozilla__'),
        (13, 3, NULL, 2, 1, NULL, 'separator___'),
    -- toolbar, shown first: a query and a bookmark without a title of its own
        (14, 1, 3, 3, 0, 'Most Visited', 'bm_query____'),
        (15, 1, 1, 3, 1, '', 'bm_mozilla2_'),
    -- a tag: a folder under the tags root holding a bookmark of the page
        (16, 2, NULL, 4, 0, 'mytag', 'tag_folder__'),
        (17, 1, 4, 16, 0, NULL, 'bm_tag______'),
        (18, 1, 5, 6, 0, 'On the phone', 'bm_mobile___');
)";

// ASSERT_EQ leaves only this function, so after a failed statement the calling test goes on with
// whatever the database then holds.
void run(sqlite3* db, const char* sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
}

// Creates the file if it is not there. The caller owns the connection and has to close it. The
// check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
sqlite3* openDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    return db;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> linesOf(const std::vector<Bookmark>& found) {
    std::vector<std::string> lines;
    for (const Bookmark& b : found)
        lines.push_back(b.folders + "|" + b.title + "|" + b.address);
    return lines;
}

// Toolbar first, then menu, then mobile; the root folders' own names do not appear. Inside Dev the
// position decides, not the id: row 12 at position 0 comes before row 11 at position 1. An empty
// title (row 15) and a NULL one (row 11) both take the page's title. The separator and the tag's
// row 17 are absent, while the place: query stays, since leaving out schemes is not this reader's
// work.
const std::vector<std::string> kExpected = {
    "|Most Visited|place:sort=8&maxResults=10", "|Mozilla page title|https://www.mozilla.org/",
    "Dev|Mozilla|https://www.mozilla.org/",     "Dev|MDN Web Docs|https://developer.mozilla.org/",
    "|On the phone|https://m.example/",
};

TEST(FirefoxPlaces, ReadsTheRootsInTheLibrarysOrderAndNotTheTags) {
    vantorel::test::TempFolder folder;
    sqlite3* db = openDatabase(folder.path("places.sqlite"));
    run(db, kSchema);
    sqlite3_close(db);
    EXPECT_EQ(linesOf(readFirefoxPlaces(folder.path("places.sqlite"))), kExpected);
}

TEST(FirefoxPlaces, ReadsADatabaseHeldLockedWithChangesOnlyInItsLogAndLeavesItAsItWas) {
    vantorel::test::TempFolder folder;
    const std::string path = folder.path("places.sqlite");
    sqlite3* firefox = openDatabase(path);
    run(firefox, kSchema);
    // As Firefox holds it: exclusively (so without a -shm file), with a
    // write-ahead log that is not checkpointed.
    run(firefox, "PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL;"
                 "PRAGMA wal_autocheckpoint = 0;");
    run(firefox, "INSERT INTO moz_places (id, url, title) VALUES (9, 'https://wal.example/', 'x');"
                 "INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, guid) VALUES "
                 "(30, 1, 9, 5, 0, 'Only in the log', 'bm_wal______');");

    // The lock is real: another reader is turned away at once.
    sqlite3* other = openDatabase(path);
    // No busy timeout is set on this connection, so SQLite reports the lock without waiting.
    // Without this check the test could pass on a database that was never locked.
    EXPECT_EQ(sqlite3_exec(other, "SELECT count(*) FROM moz_bookmarks", nullptr, nullptr, nullptr),
              SQLITE_BUSY);
    sqlite3_close(other);

    // Taken after the inserts and just before the read, so a later difference can only come from
    // the read.
    const std::string database = bytesOf(path);
    const std::string log = bytesOf(path + "-wal");
    // An empty log would mean the new rows had gone into the database file, and the test would
    // prove nothing about reading the log.
    ASSERT_FALSE(log.empty());
    std::vector<std::string> expected = kExpected;
    // The new bookmark lies under the unfiled root, which comes between menu and mobile, hence the
    // place before the last line.
    expected.insert(expected.end() - 1, "|Only in the log|https://wal.example/");
    EXPECT_EQ(linesOf(readFirefoxPlaces(path)), expected);
    EXPECT_EQ(bytesOf(path), database);
    EXPECT_EQ(bytesOf(path + "-wal"), log);
    EXPECT_FALSE(std::filesystem::exists(path + "-shm"));
    // Must come after the comparisons: closing the last connection writes the log back into the
    // database and removes it, which changes both files.
    sqlite3_close(firefox);
}

TEST(FirefoxPlaces, SaysWhenADatabaseIsNotFirefoxsOrCannotBeRead) {
    vantorel::test::TempFolder folder;
    sqlite3* db = openDatabase(folder.path("other.sqlite"));
    run(db, "CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT);");
    sqlite3_close(db);
    db = openDatabase(folder.path("noroots.sqlite"));
    // Both tables with the needed columns but no rows, so the refusal must come from the missing
    // roots and not from a failed query.
    run(db, "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT, title TEXT);"
            "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER,"
            " parent INTEGER, position INTEGER, title TEXT, guid TEXT);");
    sqlite3_close(db);
    std::string broken = bytesOf(folder.path("other.sqlite"));
    // Keeps the 100 bytes of the SQLite header and overwrites the 4000 after them, where the first
    // page describes the tables. The file still begins like a database and fails only when its
    // content is read.
    broken.replace(100, 4000, std::string(4000, '\x5A'));
    folder.write("broken.sqlite", broken);

    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"other.sqlite", "an SQLite database, but not Firefox's places"},
        {"noroots.sqlite", "without Firefox's bookmark roots"},
        {"broken.sqlite", "cannot be read as an SQLite database: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            readFirefoxPlaces(folder.path(c.file));
            // Reached only if the reader accepted the file; without it a missing exception would
            // pass unnoticed.
            ADD_FAILURE() << "read";
        } catch (const SourceError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace bookmarks
