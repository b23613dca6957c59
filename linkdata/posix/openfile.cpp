// OpenFile on POSIX systems: open without blocking, fstat, read.

#include "linkdata/openfile.h"

#include "linkdata/datafile.h"
#include "linkdata/ioerror.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantorel {

// Opens a path for reading and holds the descriptor until destruction. A failed open does not
// throw: its code is kept in error_, while status() and read() throw InOutError on failure.
// O_NONBLOCK keeps the open of a FIFO from waiting for a writer, so status() can tell its kind
// before anything is read.
OpenFile::OpenFile(const std::string& path)
    : path_(path), handle_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
    if (handle_ < 0)
        error_ = InOutError::codeFromSystemError(errno, path_);
}

OpenFile::~OpenFile() {
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_));
}

OpenFile::Status OpenFile::status() const {
    struct stat info {};
    if (::fstat(static_cast<int>(handle_), &info) != 0)
        throw InOutError(kReadFaultCode);
    const Kind kind = S_ISREG(info.st_mode)   ? Kind::File
                      : S_ISDIR(info.st_mode) ? Kind::Folder
                                              : Kind::Other;
    return {kind, static_cast<std::size_t>(info.st_size)};
}

std::size_t OpenFile::read(char* into, std::size_t room) {
    const int fd = static_cast<int>(handle_);
    // An interrupted read is simply repeated; after EAGAIN the flag is cleared first, so the next
    // attempt waits for data instead of spinning.
    for (;;) {
        const ssize_t got = ::read(fd, into, room);
        // May be fewer bytes than `room`; 0 means end of file when `room` is not 0.
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno == EAGAIN) {
            // Opened without blocking, which a local file ignores; one that
            // would block (a network file system's) is read blocking.
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        } else if (errno != EINTR) {
            throw InOutError(InOutError::codeFromSystemError(errno, path_));
        }
    }
}

bool FileExists(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file counts, while a folder or a
    // dangling link does not.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace vantorel
