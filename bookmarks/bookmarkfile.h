#pragma once

#include "linkrecords.h"

#include <string>
#include <string_view>

namespace bookmarks {

// A member file made from a source's links: a first line that says where
// they came from (the reader skips it: it begins with "-"), then each link's
// title line and address line, every line ended by CR LF as in the program's
// own data files.
//
// The file is code page 936, the program's own text, when every line
// encodes in it; otherwise UTF-8, which the program converts as it reads
// (codepage/utf8file.h). The first line holds an em dash, a character from
// U+0800 up, so that a UTF-8 file is always taken as UTF-8, also when its
// titles hold no such character themselves.

/// The bytes of the member file for the links of the source `sourceName`
/// (UTF-8, as the summary names it).
std::string bookmarkFileBytes(const LinkRecords& records, std::string_view sourceName);

} // namespace bookmarks
