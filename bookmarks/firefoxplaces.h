#pragma once

#include "bookmark.h"

#include <filesystem>
#include <vector>

namespace bookmarks {

// Firefox keeps its bookmarks in the profile's places.sqlite: rows of
// moz_bookmarks, type 1 a bookmark (its page in moz_places by fk), type 2 a
// folder, in their parent by position. Four roots hold what the user sees,
// read in the order Firefox's Library shows them: the toolbar, the menu,
// "Other Bookmarks" (unfiled) and the mobile bookmarks; they name no folder
// themselves. The tags root holds tags, not bookmarks, and is not read. A
// bookmark's title is its own, or else its page's.
//
// While Firefox runs it holds the database open and locked (exclusively,
// with recent changes still in the write-ahead log beside it). So the file
// and its -wal or -journal are copied, as they stand, into a temporary
// folder, and the copy is read: no wait for Firefox, no lock taken and
// nothing written beside the profile, and the log's changes are seen.

/// The bookmarks of a places.sqlite. Throws SourceError when the file is no
/// SQLite database, is another program's, or cannot be read.
std::vector<Bookmark> readFirefoxPlaces(const std::filesystem::path& file);

} // namespace bookmarks
