// Writing and replacing a file durably with POSIX calls: fsync of the file
// before the rename, and of its folder after it.

#include "bookmarks/stagedfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace bookmarks {
namespace fs = std::filesystem;
namespace {

[[noreturn]] void failWith(int error, const fs::path& path) {
    throw std::system_error(error, std::generic_category(), path.string());
}

} // namespace

void writeNewFileDurably(const fs::path& path, std::string_view bytes, const fs::path& like) {
    struct stat old {};
    const bool hasOld = ::stat(like.c_str(), &old) == 0;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        failWith(errno, path);
    int error = 0;
    if (hasOld && ::fchmod(fd, old.st_mode & 07777) != 0)
        error = errno;
    for (std::size_t written = 0; error == 0 && written < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno != EINTR)
            error = errno;
        else if (n > 0)
            written += static_cast<std::size_t>(n);
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlink(path.c_str());
        failWith(error, path);
    }
}

void replaceFileDurably(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        failWith(errno, to);
    // The rename itself is durable once the folder's entry is on the disk.
    const fs::path folder = to.parent_path().empty() ? fs::path(".") : to.parent_path();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace bookmarks
