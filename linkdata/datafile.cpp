#include "datafile.h"

#include "ioerror.h"

#include "codepage/utf8file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantorel {

namespace {

/// Closes a file descriptor at the end of a scope.
struct FileCloser {
    int fd;
    ~FileCloser() { ::close(fd); }
};

} // namespace

std::size_t decodeFileBytes(char* bytes, std::size_t size) {
    // A file saved as UTF-8 (by a Linux editor, as a rule) is rewritten as
    // code page 936, whole and in place, so that every rule of the reader
    // then holds for it byte for byte. Any other file stays as it is.
    return cp936::decodeUtf8File(bytes, size);
}

namespace {

int openDataFile(const std::string& path) {
    // Opened without blocking, and read only if it is a file or a folder
    // (whose reading fails as access denied): a FIFO would wait for a
    // writer, and a device could block or never end.
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

struct stat statusOf(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw InOutError(kReadFaultCode);
    return info;
}

std::span<char> readOpened(int fd, const struct stat& info, const std::string& path,
                           TextArena& arena) {
    if (!(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)))
        throw InOutError(kReadFaultCode);

    // One read for the whole file as a rule; a file that grew since fstat
    // gets more room.
    std::size_t room = static_cast<std::size_t>(info.st_size) + 1;
    char* bytes = arena.room(room);
    std::size_t size = 0;
    for (;;) {
        if (size == room) {
            room *= 2;
            char* larger = arena.room(room);
            if (larger != bytes)
                std::memcpy(larger, bytes, size);
            bytes = larger;
        }
        const ssize_t got = ::read(fd, bytes + size, room - size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN) {
            // Opened without blocking, which a local file ignores; one that
            // would block (a network file system's) is read blocking.
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            continue;
        }
        if (got < 0)
            throw InOutError(InOutError::codeFromErrno(errno, path));
        if (got == 0)
            break;
        size += static_cast<std::size_t>(got);
    }
    size = decodeFileBytes(bytes, size);
    arena.commit(bytes + size);
    return {bytes, size};
}

} // namespace

std::span<char> ReadDataFile(const std::string& path, TextArena& arena) {
    const int fd = openDataFile(path);
    if (fd < 0)
        throw InOutError(InOutError::codeFromErrno(errno, path));
    const FileCloser closer{fd};
    return readOpened(fd, statusOf(fd), path, arena);
}

std::optional<std::span<char>> ReadDataFileIfPresent(const std::string& path, TextArena& arena) {
    const int fd = openDataFile(path);
    if (fd < 0) {
        const int error = errno;
        if (!FileExists(path))
            return std::nullopt;
        throw InOutError(InOutError::codeFromErrno(error, path));
    }
    const FileCloser closer{fd};
    const struct stat info = statusOf(fd);
    if (S_ISDIR(info.st_mode))
        return std::nullopt;
    return readOpened(fd, info, path, arena);
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

} // namespace vantorel
