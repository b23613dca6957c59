#pragma once

#include "linkstate.h"
#include "titlewatch.h"

#include <string>

namespace vantorel {

/// Reads the link list file `fileName` into `table`, filling records from
/// index state.RecordCursor on and advancing RecordCursor past each complete
/// record (title and address). Empty lines and lines beginning with "-" are
/// skipped wherever they stand. A record cut off by the end of the file
/// does not count. Changes no other counter.
///
/// Throws InOutError when the file cannot be opened or read, and LoadError
/// when a record would go past the table's last entry; the records read
/// before stay in the table.
void ReadLinkListFile(LinkState& state, const std::string& fileName, LinkTable& table);

/// ReadLinkListFile, showing each complete record to `watch` when it is not null.
void ReadLinkListFileWatched(LinkState& state, const std::string& fileName, LinkTable& table,
                             TitleWatch* watch);

/// ReadLinkListFileWatched for a member file of the library, which may be
/// absent: where FileExists(fileName) is false, nothing is read.
void ReadMemberFileWatched(LinkState& state, const std::string& fileName, LinkTable& table,
                           TitleWatch* watch);

/// Reads the home list file into `table`: ListCount becomes the number of
/// records read, RecordCursor 1 and ListShown 1.
void LoadHomeList(LinkState& state, LinkTable& table);

} // namespace vantorel
