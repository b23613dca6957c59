#pragma once

// Bringing a browser's bookmarks into the program's link files: the one
// entry of the bookmarks library, for the command line and for a file
// dropped onto the program.

#include <filesystem>
#include <string>
#include <vector>

namespace bookmarks {

/// What an import did, for the user.
struct ImportOutcome {
    int status = 0;      ///< 0 done; 1 failed, and no file of the program's folder changed
    std::string message; ///< UTF-8: the summary, one line a source; or the one error line
};

/// Imports the bookmarks of each source into the link files of
/// `programFolder`: one member file per source, named after it, listed once
/// in the catalog. A source is a bookmarks HTML file, a Chromium-family
/// "Bookmarks" file or a Firefox "places.sqlite"; with no source, every
/// profile of the browsers installed for this user is found in its standard
/// place and imported.
///
/// Every source is read and checked before any file is written; a source
/// that cannot be read, or an import that would pass the library's cap of
/// records, fails with one line naming the file and what is wrong.
ImportOutcome importBookmarks(const std::vector<std::filesystem::path>& sources,
                              const std::filesystem::path& programFolder);

} // namespace bookmarks
