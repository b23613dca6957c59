#pragma once

#include "bookmark.h"

#include <string>
#include <vector>

namespace bookmarks {

// The "Bookmarks" file of Chrome, Edge, Chromium, Brave, Vivaldi and the
// other Chromium-based browsers: JSON, its "roots" object holding the
// browser's own folders "bookmark_bar", "other" and "synced" (mobile), each
// a node with "children"; a node is {"type": "url", "name", "url"} or
// {"type": "folder", "name", "children"}. The roots are read in that order,
// the order the browser shows them in, and name no folder themselves.

/// The bookmarks of a Bookmarks file. `text` is the file's bytes, followed
/// by a NUL; it is parsed in place and left changed. Throws SourceError for
/// JSON that is malformed or cut short (with the byte where it goes wrong)
/// and for JSON without the roots of a Bookmarks file.
std::vector<Bookmark> readChromiumBookmarks(char* text, std::size_t size);

/// readChromiumBookmarks of the bytes of `text`.
std::vector<Bookmark> readChromiumBookmarks(std::string& text);

} // namespace bookmarks
