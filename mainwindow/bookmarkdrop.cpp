// Bookmark files dropped onto the window: imported into the program's
// folder, the outcome shown, then the home list as at start.

#include "unit1.h"

#include "linkdata/linklistfile.h"
#include "platform/errorreport.h"

#include <string_view>

namespace vantorel {

namespace {

/// A UTF-8 path as the file system's path on every system.
std::filesystem::path pathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

} // namespace

void TForm1::FilesDropped(const std::vector<std::string>& paths) {
    if (!ImportBookmarks)
        return;
    platform::RunHandler([this, &paths] {
        std::vector<std::filesystem::path> sources;
        for (const std::string& path : paths)
            sources.push_back(pathFromUtf8(path));
        const bookmarks::ImportOutcome outcome =
            ImportBookmarks(sources, pathFromUtf8(programDir_));
        platform::ShowMessage(outcome.status == 0 ? platform::MessageKind::Information
                                                  : platform::MessageKind::Error,
                              outcome.message);
    });
    platform::RunHandler([this] {
        ClearList();
        LoadHomeList(state_, state_.HomeTable);
        ShowList(state_.HomeTable);
    });
}

} // namespace vantorel
