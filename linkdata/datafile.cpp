#include "datafile.h"

#include "ioerror.h"
#include "openfile.h"

#include "codepage/utf8file.h"

#include <cstring>

namespace vantorel {

std::size_t decodeFileBytes(char* bytes, std::size_t size) {
    // A file saved as UTF-8 (by a Linux editor, as a rule) or as UTF-16 (a
    // Windows editor's "Unicode") is rewritten as code page 936, whole and
    // in place, so that every rule of the reader then holds for it byte for
    // byte. Any other file stays as it is.
    return cp936::decodeUnicodeFile(bytes, size);
}

namespace {

std::span<char> readOpened(OpenFile& file, const OpenFile::Status& status, TextArena& arena) {
    if (status.kind != OpenFile::Kind::File && status.kind != OpenFile::Kind::Folder)
        throw InOutError(kReadFaultCode);

    // One read for the whole file as a rule; a file that grew since its
    // size was taken gets more room.
    std::size_t room = status.size + 1;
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
        const std::size_t got = file.read(bytes + size, room - size);
        if (got == 0)
            break;
        size += got;
    }
    size = decodeFileBytes(bytes, size);
    arena.commit(bytes + size);
    return {bytes, size};
}

} // namespace

std::span<char> ReadDataFile(const std::string& path, TextArena& arena) {
    OpenFile file(path);
    if (file.error() != 0)
        throw InOutError(file.error());
    return readOpened(file, file.status(), arena);
}

std::optional<std::span<char>> ReadDataFileIfPresent(const std::string& path, TextArena& arena) {
    OpenFile file(path);
    if (file.error() != 0) {
        if (!FileExists(path))
            return std::nullopt;
        throw InOutError(file.error());
    }
    const OpenFile::Status status = file.status();
    if (status.kind != OpenFile::Kind::File)
        return std::nullopt; // a folder, a FIFO or a device
    return readOpened(file, status, arena);
}

} // namespace vantorel
