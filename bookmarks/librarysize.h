#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace bookmarks {

/// The library as the program would load it once an import has written its
/// member files.
struct LibraryAfterImport {
    std::int64_t records = 0;               ///< library file and every member file read, as counted
    std::vector<std::string> unlistedNames; ///< imported names the catalog does not list yet
};

/// An existing data file that the program's folder holds but that cannot be
/// read; the message names the file.
class LibraryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Counts the records of the library of `programDir` (ending with a
/// delimiter) as the program's search loads it: the library file, then the
/// member file of each catalog name, as often as the catalog lists it, where
/// it exists. A name of `imported` (code page 936 name -> links it will
/// hold, in the order
/// of the sources) counts its new links in place of its file's, and once more at the
/// end when the catalog does not list it yet.
LibraryAfterImport
libraryAfterImport(const std::string& programDir,
                   const std::vector<std::pair<std::string, std::int64_t>>& imported);

} // namespace bookmarks
