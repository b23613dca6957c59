#include "library.h"

#include "codepage/cp936.h"
#include "ioerror.h"
#include "linklistfile.h"
#include "textfile.h"
#include "titlewatch.h"

#include <algorithm>
#include <sys/stat.h>

namespace vantorel {

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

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
    state.LabelCursor = 0;
    const std::string catalogPath = state.ProgramDir + kCatalogFileName;
    if (FileExists(catalogPath)) {
        TextFile file(catalogPath);
        while (!file.atEnd()) {
            file.readLine(state.LineBuffer);
            std::erase(state.LineBuffer, ' ');
            if (state.LineBuffer.empty())
                continue;
            if (state.LabelCursor == LinkTable::kLastIndex)
                throw LoadError(std::string("Too many catalog names in ") + kCatalogFileName +
                                " (at most " + std::to_string(LinkTable::kLastIndex) + ")");
            ++state.LabelCursor;
            state.CatalogTable.set(state.LabelCursor, &LinkRecord::Title, state.LineBuffer);
        }
        file.close();
    }
    state.CatalogCount = state.LabelCursor;
}

void LoadLibrary(LinkState& state) {
    LoadLibraryWatched(state, nullptr);
}

void LoadLibraryWatched(LinkState& state, TitleWatch* watch) {
    state.RecordCursor = 1;
    ReadLinkListFileWatched(state, state.ProgramDir + kLibraryFileName, state.LibraryTable, watch);
    for (state.LabelCursor = 1; state.LabelCursor <= state.CatalogCount; ++state.LabelCursor) {
        const auto memberPath =
            MemberFilePath(state.ProgramDir, state.CatalogTable[state.LabelCursor].Title);
        if (memberPath && FileExists(*memberPath))
            ReadLinkListFileWatched(state, *memberPath, state.LibraryTable, watch);
    }
    state.ListCount = state.RecordCursor - 1;
    state.RecordCursor = 1;
    state.ListShown = state.ListCount != 0 ? 1 : 0;
}

} // namespace vantorel
