#pragma once

#include "linktable.h"

#include <cstdint>
#include <string>

namespace vantorel {

/// File names of the data files; each lies in LinkState::ProgramDir.
inline constexpr char kHomeListFileName[] = "vtsy.txt";
inline constexpr char kLibraryFileName[] = "vtwzk.txt";
inline constexpr char kCatalogFileName[] = "vtml.txt";
inline constexpr char kMemberFileExtension[] = ".txt";

/// The link tables and the counters that walk them.
///
/// The program keeps one instance for its whole run; the loading and search
/// operations hand their results to each other through it. Tests create a
/// fresh one. Counters start at 0.
struct LinkState {
    LinkTable HomeTable;
    LinkTable CatalogTable; ///< only Title is used: one catalog name per entry
    LinkTable LibraryTable;
    LinkTable ResultTable;

    std::int32_t RecordCursor = 0; ///< record being read or shown
    std::int32_t LabelCursor = 0;  ///< label slot of the view; also a scratch index while loading
    std::int32_t ListCount = 0;    ///< records in the list shown or about to be shown
    std::int32_t CatalogCount = 0; ///< catalog names of the last LoadCatalog
    std::int32_t ListShown = 0;    ///< 1 while the view holds labels that must be freed

    /// The program file's folder in UTF-8, ending with the system's path
    /// delimiter ('/' on Linux, '\\' on Windows), so that a data file's path
    /// is this and its name. Each system's programFolder() gives it so
    /// (app/linux/programfolder.h, platform/windows/programfolder.h).
    std::string ProgramDir;
    std::string LineBuffer; ///< the catalog line being read
};

} // namespace vantorel
