#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace bookmarks {

/// One bookmark as its browser lists it, in UTF-8: the folders it lies in,
/// joined by kFolderSeparator (outermost first; the browser's own top-level
/// folders, such as the bookmarks bar, left out), its title and its address,
/// both as the browser holds them.
struct Bookmark {
    std::string folders;
    std::string title;
    std::string address;
};

/// Stands between the folder names, and between the last folder and the
/// title, in a link's title line.
inline constexpr std::string_view kFolderSeparator = " > ";

/// The folder path `parent` with the folder `name` inside it; a folder
/// without a visible name adds nothing.
std::string folderPathWith(std::string_view parent, std::string_view name);

/// Folders nested deeper than this make a source unreadable: no browser
/// writes them, and the readers walk folders by recursion.
inline constexpr int kDeepestFolder = 200;

/// A source that cannot be read as bookmarks. The message says what is
/// wrong, without the file's name, which the caller puts in front.
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace bookmarks
