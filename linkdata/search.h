#pragma once

#include "linkstate.h"

#include <string_view>

namespace vantorel {

/// Writes the LibraryTable records 1..ListCount whose lower-cased title holds
/// the lower-cased `first` keyword (and `second`, when that is not empty)
/// into ResultTable from index 1, in library order. ListCount becomes the
/// number selected and RecordCursor 1; ListShown is left alone.
void SelectByKeywords(LinkState& state, std::string_view first, std::string_view second);

/// The loading and selection of a search: LoadCatalog, LoadLibrary, then
/// SelectByKeywords. Afterwards ResultTable holds the selected records,
/// ListCount their number, and ListShown is 1 when the library held a record.
void SearchLibrary(LinkState& state, std::string_view first, std::string_view second);

} // namespace vantorel
