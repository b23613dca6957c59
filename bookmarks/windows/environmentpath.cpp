/*
 * Reads an environment variable through the wide Win32 call, so that the path does not pass
 * through the narrow code page.
 */
#include "bookmarks/environmentpath.h"

#include <string>
#include <windows.h>

namespace bookmarks {

std::optional<std::filesystem::path> environmentPath(const char* name) {
    const std::wstring wideName(name, name + std::char_traits<char>::length(name));
    // This size includes the closing NUL: 0 means unset, 1 empty.
    const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size <= 1)
        return std::nullopt;
    std::wstring value(size, L'\0');
    // On success the second call returns the length without the NUL, which resize cuts off.
    value.resize(GetEnvironmentVariableW(wideName.c_str(), value.data(), size));
    if (value.empty())
        return std::nullopt;
    return std::filesystem::path(value);
}

} // namespace bookmarks
