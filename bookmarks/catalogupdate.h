#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bookmarks {

// Adding member names to the catalog (vtml.txt) leaves every byte of its
// lines as they stand and adds one line a name at the end of its text:
// - in the catalog's own line ending: that of its first line (CR LF or LF),
//   CR LF where it has no line ending yet, as the program's data files;
// - after a line ending added to a last line that has none;
// - before a Ctrl-Z, which ends the catalog's text for the program (an old
//   editor's end-of-file mark), so that the name is read;
// - in UTF-8 when the catalog is read as UTF-8 (codepage/utf8file.h), else
//   in code page 936.
// Whether a name is there already is the caller's to find, by reading the
// catalog as the program does (LoadCatalog).

/// The catalog `catalog` (its bytes; empty for a new one) with a line for
/// each of `names` (code page 936) added.
std::string catalogWithNames(std::string_view catalog, const std::vector<std::string>& names);

} // namespace bookmarks
