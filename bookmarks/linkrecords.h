#pragma once

#include "bookmark.h"

#include <map>
#include <string>
#include <vector>

namespace bookmarks {

// What of a source's bookmarks comes into a link file:
// - web links only: an address whose scheme is http or https (in any case;
//   written in lower case, as the program opens it), with a host; every
//   other address is left out and counted by its scheme ("javascript:",
//   "place:", ...);
// - each address once: the first in the browser's order, later ones counted;
// - the title line is the folder path, kFolderSeparator, then the title, cut
//   to their visible words (visibletext.h); a bookmark without a visible
//   title is titled by its address's host; a line that would begin with "-"
//   (which the reader skips) begins with a blank instead;
// - the address line is the address without the blanks and control
//   characters around it, without tabs and line breaks inside it (as a
//   browser drops them), and with any other control character or blank
//   inside it written as %XX.

/// A link as it goes into the file: title line and address line, UTF-8.
struct LinkRecord {
    std::string title;
    std::string address;
    friend bool operator==(const LinkRecord&, const LinkRecord&) = default;
};

struct LinkRecords {
    std::vector<LinkRecord> links;
    int repeated = 0; ///< addresses seen before in the source
    std::map<std::string, int>
        otherSchemes; ///< left-out addresses by scheme ("file:"; "" when none)
};

/// The links of a source's bookmarks, by the rules above.
LinkRecords linkRecordsOf(const std::vector<Bookmark>& bookmarks);

} // namespace bookmarks
