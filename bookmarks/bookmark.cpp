/*
 * Joins folder names into one path, a level at a time: an empty parent and "Work" give "Work",
 * then "Mail" gives "Work > Mail".
 */
#include "bookmark.h"

#include "visibletext.h"

namespace bookmarks {

std::string folderPathWith(std::string_view parent, std::string_view name) {
    const std::string visible = visibleText(name);
    if (visible.empty())
        return std::string(parent);
    if (parent.empty())
        return visible;
    std::string path;
    path.reserve(parent.size() + kFolderSeparator.size() + visible.size());
    path.append(parent).append(kFolderSeparator).append(visible);
    return path;
}

} // namespace bookmarks
