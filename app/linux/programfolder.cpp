/*
 * Turns the kernel's link to the running executable, or argv0 failing that, into an absolute,
 * normalized folder path.
 */
#include "programfolder.h"

#include <climits>
#include <filesystem>
#include <unistd.h>

namespace vantorel {

std::string programFolder(const char* argv0) {
    std::string file(PATH_MAX, '\0');
    const ssize_t size = ::readlink("/proc/self/exe", file.data(), file.size());
    // readlink cuts a long target silently, so a completely filled buffer counts as failure.
    if (size > 0 && static_cast<std::size_t>(size) < file.size())
        file.resize(static_cast<std::size_t>(size));
    else
        file = argv0 ? argv0 : "";
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(
        std::filesystem::absolute(file, error).parent_path(), error);
    return (folder.lexically_normal() / "").string();
}

} // namespace vantorel
