/*
 * Predicts how many records the library will hold after an import by loading the present files
 * with the linkdata reader and counting. One LinkState serves the whole count: the catalog is
 * loaded into it first, then each data file is read in turn. Catalog names that are being imported
 * contribute their new link counts instead of a file's records. A file that cannot be read ends
 * the count with LibraryError, while one too large for the table yields a number over the limit.
 */
#include "librarysize.h"

#include "codepage/cp936.h"
#include "linkdata/datafile.h"
#include "linkdata/ioerror.h"
#include "linkdata/library.h"
#include "linkdata/linklistfile.h"

#include <algorithm>
#include <memory>
#include <set>

namespace bookmarks {
namespace {

/// The records of one data file, or past the table's end when it holds more
/// than the library may.
std::int64_t recordsIn(vantorel::LinkState& state, const std::string& path) {
    // Every file is read from slot 1 again, so files don't fill the table together and the cursor
    // alone gives this file's count.
    state.RecordCursor = 1;
    try {
        vantorel::ReadMemberFileWatched(state, path, state.LibraryTable, nullptr);
    } catch (const vantorel::InOutError& error) {
        throw LibraryError(path + ": " + error.what());
    } catch (const vantorel::LoadError&) {
        return vantorel::LinkTable::kLastIndex + 1; // more than the whole library may hold
    }
    // The cursor ends one past the last record: 3 records leave it at 4.
    return state.RecordCursor - 1;
}

} // namespace

LibraryAfterImport
libraryAfterImport(const std::string& programDir,
                   const std::vector<std::pair<std::string, std::int64_t>>& imported) {
    // The tables reserve their pages when made: one state for the count.
    auto state = std::make_unique<vantorel::LinkState>();
    state->ProgramDir = programDir;
    try {
        vantorel::LoadCatalog(*state);
    } catch (const vantorel::LoadError& error) {
        throw LibraryError(programDir + vantorel::kCatalogFileName + ": " + error.what());
    }
    LibraryAfterImport after;
    after.records = recordsIn(*state, programDir + vantorel::kLibraryFileName);
    std::set<std::string> listed;
    for (std::int32_t name = 1; name <= state->CatalogCount; ++name) {
        const std::string catalogName(state->CatalogTable[name].Title.view());
        const auto links = std::find_if(imported.begin(), imported.end(), [&](const auto& entry) {
            return entry.first == catalogName;
        });
        // Library file 100, catalog a, b, a, b's file 20, imported a with 5 and c with 7: 100 + 5
        // + 20 + 5 here, then 7 below for c, makes 137.
        if (links != imported.end()) {
            after.records += links->second;
            listed.insert(catalogName);
        } else if (const auto path = vantorel::MemberFilePath(programDir, catalogName)) {
            after.records += recordsIn(*state, *path);
        }
    }
    for (const auto& [name, links] : imported) {
        if (!listed.contains(name)) {
            after.records += links;
            after.unlistedNames.push_back(name);
        }
    }
    return after;
}

} // namespace bookmarks
