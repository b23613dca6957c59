#include "library.h"

#include "codepage/cp936.h"
#include "datafile.h"
#include "ioerror.h"
#include "linesplitter.h"
#include "linklistfile.h"
#include "linktablefill.h"
#include "titlewatch.h"

#include <algorithm>
#include <cstdint>

namespace vantorel {

std::optional<std::string> MemberFilePath(const std::string& programDir,
                                          std::string_view catalogName) {
    // Catalog names are code page 936 text; file names here are UTF-8.
    std::string relative = cp936::toUtf8(catalogName);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    if (relative.empty() || relative.find('\0') != std::string::npos || relative.front() == '/')
        return std::nullopt;
    for (size_t start = 0; start <= relative.size();) {
        const size_t end = std::min(relative.find('/', start), relative.size());
        if (relative.compare(start, end - start, "..") == 0)
            return std::nullopt;
        start = end + 1;
    }
    return programDir + relative + kMemberFileExtension;
}

void LoadCatalog(LinkState& state) {
    // LabelCursor ends as the number of names, also when a name fails.
    state.LabelCursor = 0;
    std::int32_t names = 0;
    const std::string catalogPath = state.ProgramDir + kCatalogFileName;
    // Read whole like every data file, when there is one; a name is its line
    // with the blanks removed in place, a view like a record's texts.
    LinkTable::Fill fill(state.CatalogTable);
    if (const std::optional<std::span<char>> bytes =
            ReadDataFileIfPresent(catalogPath, fill.arena())) {
        LineSplitter lines(bytes->data(), bytes->size());
        while (!lines.atEnd()) {
            const std::string_view line = lines.next().text;
            char* const text = const_cast<char*>(line.data());
            const std::string_view name(
                text, static_cast<std::size_t>(std::remove(text, text + line.size(), ' ') - text));
            state.LineBuffer.assign(name);
            if (name.empty())
                continue;
            state.LabelCursor = names; // where a failure below leaves it
            if (name.size() > TextStore::kLongestText)
                throw LineTooLongError(kCatalogFileName);
            if (names == LinkTable::kLastIndex)
                throw TooManyError("catalog names", kCatalogFileName);
            ++names;
            fill.bind(names, &LinkRecord::Title, name);
            fill.bind(names, &LinkRecord::Address, {});
            fill.complete(names);
        }
    }
    state.LabelCursor = names;
    state.CatalogCount = names;
}

void LoadLibrary(LinkState& state) {
    LoadLibraryWatched(state, nullptr);
}

void LoadLibraryWatched(LinkState& state, TitleWatch* watch) {
    LinkTable::Fill fill(state.LibraryTable); // one load of all the files
    state.RecordCursor = 1;
    ReadLinkListFileWatched(state, state.ProgramDir + kLibraryFileName, state.LibraryTable, watch);
    // LabelCursor holds the index of the catalog name whose member file is
    // read (so a failed read leaves it there), and ends one past the last.
    const std::int32_t names = state.CatalogCount;
    for (std::int32_t name = 1; name <= names; ++name) {
        state.LabelCursor = name;
        const auto memberPath = MemberFilePath(state.ProgramDir, state.CatalogTable[name].Title);
        if (memberPath)
            ReadMemberFileWatched(state, *memberPath, state.LibraryTable, watch);
    }
    state.LabelCursor = std::max(names, 0) + 1;
    state.ListCount = state.RecordCursor - 1;
    state.RecordCursor = 1;
    state.ListShown = state.ListCount != 0 ? 1 : 0;
}

} // namespace vantorel
