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

std::span<char> ReadDataFile(const std::string& path, LinkTable::Fill& fill) {
    // Opened without blocking, and read only if it is a file or a folder (whose
    // reading fails as access denied): a FIFO would wait for a writer, and a
    // device could block or never end.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw InOutError(InOutError::codeFromErrno(errno, path));
    const FileCloser closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)))
        throw InOutError(kReadFaultCode);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    // One read for the whole file as a rule; a file that grew since fstat
    // gets more room.
    TextArena& arena = fill.arena();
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

} // namespace vantorel
