#pragma once

#include <filesystem>
#include <optional>

namespace bookmarks {

/// The folder an environment variable names (HOME, XDG_CONFIG_HOME,
/// LOCALAPPDATA, APPDATA ...), or nothing when it is unset or empty. On
/// Windows read as UTF-16, so that a user name beyond the ANSI code page
/// stays whole (posix/environmentpath.cpp, windows/environmentpath.cpp).
std::optional<std::filesystem::path> environmentPath(const char* name);

} // namespace bookmarks
