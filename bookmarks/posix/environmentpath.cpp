/*
 * Reads an environment variable as a path; an unset and an empty one both give nullopt.
 */
#include "bookmarks/environmentpath.h"

#include <cstdlib>

namespace bookmarks {

std::optional<std::filesystem::path> environmentPath(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::filesystem::path(value);
}

} // namespace bookmarks
