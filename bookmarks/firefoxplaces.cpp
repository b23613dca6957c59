/*
 * Reads the bookmarks out of a private copy of the database. The file and its companions are
 * copied into a temporary folder, the copy is opened and checked for the two tables needed, and
 * Tree then loads all bookmark rows in one query and walks them from the known roots. Small owner
 * types close the statements, the connection and the folder, and they rely on being declared in
 * that dependency order. Failures of the copy, of the library and of the content are reported as
 * SourceError.
 */
#include "firefoxplaces.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <system_error>
#include <unordered_map>

namespace bookmarks {
namespace fs = std::filesystem;
namespace {

/// A temporary folder holding the copy, removed with it.
class CopyFolder {
public:
    // Picks random names until one is new: create_directory gives false for a folder that exists
    // already, and throws on a real failure, which ends the loop.
    CopyFolder() {
        std::random_device random;
        const fs::path base = fs::temp_directory_path();
        do
            path_ = base / ("vantorel-places-" + std::to_string(random()));
        while (!fs::create_directory(path_));
    }
    // Takes an error code because a destructor must not throw; a folder that cannot be removed is
    // left behind.
    ~CopyFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // A second owner would remove the folder while the first still uses it.
    CopyFolder(const CopyFolder&) = delete;
    CopyFolder& operator=(const CopyFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

/// Copies `from` byte for byte, reading it as a plain file: the database's
/// locks are the library's, and do not keep a reader out.
void copyBytes(const fs::path& from, const fs::path& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in)
        throw SourceError("cannot be opened");
    std::ofstream out(to, std::ios::binary);
    std::vector<char> buffer(1 << 20);
    // The last read is usually short and sets the fail state, but gcount still tells how many
    // bytes came, so they are written before the loop ends.
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        out.write(buffer.data(), in.gcount());
    }
    // Only bad() marks a read error here, since reaching the end of the file sets the fail state
    // as well.
    if (in.bad())
        throw SourceError("cannot be read");
    // Write errors may show only when the buffer is flushed, and the stream's destructor would
    // swallow them. A file that could not be created is also caught here.
    if (!out.flush())
        throw SourceError("cannot be copied into the temporary folder to be read");
}

// Closes the connection even after a failed open, which usually still leaves a handle that carries
// the error message. Closing null does nothing.
struct Database {
    sqlite3* handle = nullptr;
    ~Database() { sqlite3_close(handle); }
};

// Must be destroyed before its Database, because sqlite3_close refuses to close a connection with
// unfinalized statements.
struct Statement {
    sqlite3_stmt* handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

[[noreturn]] void fail(sqlite3* db) {
    throw SourceError(std::string("cannot be read as an SQLite database: ") + sqlite3_errmsg(db));
}

// NULL, such as the address of a folder, becomes an empty string. The text is fetched before its
// byte count, so that the count is that of the UTF-8 form.
std::string textColumn(sqlite3_stmt* row, int column) {
    const auto* text = sqlite3_column_text(row, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(row, column)))
                : std::string();
}

struct Row {
    std::int64_t id = 0;
    std::int64_t position = 0;
    int type = 0;
    std::string title;
    std::string address;
    std::string pageTitle;
};

// Holds the rows grouped by parent id, so that the walk needs no further queries and no open
// database.
class Tree {
public:
    explicit Tree(sqlite3* db) {
        Statement rows;
        // The left join keeps rows without a page, such as folders, which an inner join would
        // drop.
        if (sqlite3_prepare_v2(db,
                               "SELECT b.id, b.type, b.parent, b.position, b.title, b.guid, "
                               "p.url, p.title FROM moz_bookmarks b "
                               "LEFT JOIN moz_places p ON p.id = b.fk",
                               -1, &rows.handle, nullptr) != SQLITE_OK)
            fail(db);
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(rows.handle)) == SQLITE_ROW) {
            // The fields follow the order of Row, not that of the query, hence the column numbers
            // 0, 3, 1, 4, 6, 7.
            Row row{sqlite3_column_int64(rows.handle, 0), sqlite3_column_int64(rows.handle, 3),
                    sqlite3_column_int(rows.handle, 1),   textColumn(rows.handle, 4),
                    textColumn(rows.handle, 6),           textColumn(rows.handle, 7)};
            // Every row's guid is kept, not only those of the roots; bookmarks() looks up the four
            // it needs.
            roots_.emplace(textColumn(rows.handle, 5), row.id);
            children_[sqlite3_column_int64(rows.handle, 2)].push_back(std::move(row));
        }
        // The loop also ends on an error, for instance a damaged page, and a partial list must not
        // pass as complete.
        if (step != SQLITE_DONE)
            fail(db);
        for (auto& [parent, children] : children_)
            std::stable_sort(children.begin(), children.end(), [](const Row& a, const Row& b) {
                // The id settles equal positions: ids 9 and 4, both at position 0, come out as 4,
                // 9.
                return a.position != b.position ? a.position < b.position : a.id < b.id;
            });
    }

    std::vector<Bookmark> bookmarks() const {
        std::vector<Bookmark> found;
        bool anyRoot = false;
        for (const char* guid :
             std::array{"toolbar_____", "menu________", "unfiled_____", "mobile______"}) {
            const auto root = roots_.find(guid);
            if (root == roots_.end())
                continue;
            anyRoot = true;
            read(root->second, {}, 0, found);
        }
        if (!anyRoot)
            throw SourceError("an SQLite database with moz_bookmarks, but without Firefox's "
                              "bookmark roots");
        return found;
    }

private:
    void read(std::int64_t folder, const std::string& path, int depth,
              std::vector<Bookmark>& out) const {
        // Bounds the recursion, also where damaged rows form a circle of parents.
        if (depth > kDeepestFolder)
            throw SourceError("folders nested more than " + std::to_string(kDeepestFolder) +
                              " deep");
        const auto children = children_.find(folder);
        if (children == children_.end())
            return;
        // Rows of types other than 1 and 2 are passed over.
        for (const Row& row : children->second) {
            if (row.type == 2)
                read(row.id, folderPathWith(path, row.title), depth + 1, out);
            else if (row.type == 1)
                out.push_back({path, row.title.empty() ? row.pageTitle : row.title, row.address});
        }
    }

    std::unordered_map<std::int64_t, std::vector<Row>> children_;
    std::map<std::string, std::int64_t> roots_;
};

} // namespace

std::vector<Bookmark> readFirefoxPlaces(const fs::path& file) {
    CopyFolder folder;
    const fs::path copy = folder.path() / "places.sqlite";
    copyBytes(file, copy);
    // The library finds a log or journal by the database's name plus the suffix, so the copies
    // keep that pattern.
    for (const char* companion : {"-wal", "-journal"}) {
        fs::path beside = file;
        beside += companion;
        std::error_code error;
        if (fs::is_regular_file(beside, error)) {
            fs::path copied = copy;
            copied += companion;
            copyBytes(beside, copied);
        }
    }

    Database db;
    // Opened for writing because taking in the log or rolling back a journal may change files;
    // only the copy is touched. Without the create flag a missing copy is an error, not a new
    // empty database.
    if (sqlite3_open_v2(reinterpret_cast<const char*>(copy.u8string().c_str()), &db.handle,
                        SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        fail(db.handle);
    Statement tables;
    // Opening does not yet read the content, so a file that is no database shows up here.
    if (sqlite3_prepare_v2(db.handle,
                           "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                           "name IN ('moz_bookmarks', 'moz_places')",
                           -1, &tables.handle, nullptr) != SQLITE_OK ||
        sqlite3_step(tables.handle) != SQLITE_ROW)
        fail(db.handle);
    if (sqlite3_column_int(tables.handle, 0) != 2)
        throw SourceError("an SQLite database, but not Firefox's places (no moz_bookmarks and "
                          "moz_places)");
    return Tree(db.handle).bookmarks();
}

} // namespace bookmarks
