#pragma once

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace vantorel::test {

/// A new Firefox places.sqlite, open, laid out as the browser lays it out:
/// the pages (moz_places), the bookmark tree (moz_bookmarks) and the tree's
/// roots, for the tests and the import benchmark to fill.
class PlacesFile {
public:
    /// The roots' ids; a bookmark's `parent` is a root or a folder's id.
    static constexpr int kRoot = 1, kMenu = 2, kToolbar = 3, kTags = 4, kUnfiled = 5, kMobile = 6;

    explicit PlacesFile(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
            sqlite3_close(db_);
            throw std::runtime_error("cannot create " + path);
        }
        run(R"(
        CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR,
            rev_host LONGVARCHAR, visit_count INTEGER DEFAULT 0, guid TEXT);
        CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER DEFAULT NULL,
            parent INTEGER, position INTEGER, title LONGVARCHAR, keyword_id INTEGER,
            folder_type TEXT, dateAdded INTEGER, lastModified INTEGER, guid TEXT);
        INSERT INTO moz_bookmarks (id, type, parent, position, title, guid) VALUES
            (1, 2, 0, 0, '', 'root________'), (2, 2, 1, 0, 'menu', 'menu________'),
            (3, 2, 1, 1, 'toolbar', 'toolbar_____'), (4, 2, 1, 2, 'tags', 'tags________'),
            (5, 2, 1, 3, 'unfiled', 'unfiled_____'), (6, 2, 1, 4, 'mobile', 'mobile______');
        )");
    }
    ~PlacesFile() { sqlite3_close(db_); }
    PlacesFile(const PlacesFile&) = delete;
    PlacesFile& operator=(const PlacesFile&) = delete;

    /// Runs SQL statements; throws with SQLite's message when one fails.
    void run(const std::string& sql) const {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : "SQLite failed";
            sqlite3_free(error);
            throw std::runtime_error(message);
        }
    }

    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

} // namespace vantorel::test
