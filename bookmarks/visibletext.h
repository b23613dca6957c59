#pragma once

#include <string>
#include <string_view>

namespace bookmarks {

// A link file holds one title a line, and its reader skips empty lines and
// lines that begin with "-". So a text that goes into a line is cut to its
// visible words: invalid UTF-8 becomes U+FFFD; line breaks (also U+2028,
// U+2029), tabs and every other control character (C0, DEL, C1), the
// no-break space and the byte-order mark become blanks; runs of blanks
// become one, and blanks at either end go. What is left is the text a user
// sees, searchable by any of its words.

/// `text` (UTF-8, possibly invalid) cut to its visible words as above.
std::string visibleText(std::string_view text);

} // namespace bookmarks
