#pragma once

#include "datafile.h"
#include "linkstate.h"
#include "titlewatch.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantorel {

/// Reads the catalog file into CatalogTable from index 1, one name per line
/// with every blank removed and empty lines ignored; CatalogCount becomes the
/// number of names. Without a catalog file CatalogCount is 0; a catalog
/// file that is no regular file (a folder, a FIFO, a device) counts as none.
///
/// Throws InOutError when the file exists but cannot be read, and LoadError
/// for more names than the table holds; CatalogCount is then not updated.
void LoadCatalog(LinkState& state);

/// Reads the library file and then each existing member file of the catalog
/// into LibraryTable from index 1. ListCount becomes the number of records,
/// RecordCursor 1, and ListShown 1 when there is a record, else 0. A member
/// file that is missing or no regular file (a folder, a FIFO, a device, on
/// Windows a device's name such as NUL or COM1) is passed over in silence;
/// the library file is read whatever it is (ReadDataFile's errors).
///
/// Throws as ReadLinkListFile; ListCount and ListShown are then not updated.
void LoadLibrary(LinkState& state);

/// LoadLibrary, showing each complete record to `watch` when it is not null.
void LoadLibraryWatched(LinkState& state, TitleWatch* watch);

/// The member file a catalog name stands for: the program's folder, the name
/// (as a UTF-8 file name) and ".txt". "\" in the name separates folders like "/". A name that could
/// lead outside the program's folder (absolute, with a ".." part, or holding
/// a NUL byte) names no file.
std::optional<std::string> MemberFilePath(const std::string& programDir,
                                          std::string_view catalogName);

} // namespace vantorel
