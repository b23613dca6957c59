#pragma once

#include "bookmark.h"

#include <string_view>
#include <vector>

namespace bookmarks {

// The bookmark file every browser exports ("NETSCAPE-Bookmark-file-1") is
// HTML in name only: unclosed <DT> and <p>, attributes without values,
// tags in either case. It is read here by its few tags, tolerantly:
//
//   <DT><H3 ...>Folder</H3> followed by <DL> ... </DL>   a folder and its items
//   <DT><A HREF="address" ...>Title</A>                 a bookmark
//   <DD>text                                            a description (passed over)
//   <HR>, <p>, <TITLE>, <H1>, <META>, comments          passed over
//
// A folder whose <H3> carries PERSONAL_TOOLBAR_FOLDER or
// UNFILED_BOOKMARKS_FOLDER is the browser's own (the bookmarks bar, other
// bookmarks) and adds no name to the folder path. A bookmark whose </A> is
// missing ends at the next tag of the structure. Character references
// (&amp;, &#233;, &#x4E2D;, and the named ones browsers write) are decoded;
// an unknown one stays as written.

/// True when `text` is a bookmark file: it has the file's DOCTYPE, or both
/// a <DL> and a <DT> (Safari writes its top-level items without a <DL>).
bool looksLikeHtmlBookmarks(std::string_view text);

/// The bookmarks of a bookmark file, UTF-8 text, in the order of the file.
std::vector<Bookmark> readHtmlBookmarks(std::string_view text);

} // namespace bookmarks
