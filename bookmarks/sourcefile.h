#pragma once

#include "bookmark.h"

#include <filesystem>
#include <vector>

namespace bookmarks {

// A source is told by its content, not its name: an SQLite database
// (places.sqlite), JSON (a Chromium Bookmarks file), or a bookmark file
// (HTML). A bookmark file is read as UTF-8 when it is valid UTF-8 (browsers
// write it so, saying charset=UTF-8), else as code page 936, as an older
// browser on a Chinese Windows wrote it.

/// The bookmarks of the source `file`, in its browser's order. Throws
/// SourceError when it is missing, cannot be read, or is no bookmarks file of
/// these kinds.
std::vector<Bookmark> readBookmarkSource(const std::filesystem::path& file);

} // namespace bookmarks
