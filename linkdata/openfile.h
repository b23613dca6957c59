#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vantorel {

/// A data file opened for reading as the system opens files, closed when it
/// goes: posix/openfile.cpp (open, fstat, read) and windows/openfile.cpp
/// (CreateFileW, GetFileType, ReadFile). A path is UTF-8, as MemberFilePath
/// forms it; Windows takes it as UTF-16.
///
/// Opening never waits: a FIFO would wait for a writer, and a device could
/// block or never end; such files are opened, and then not read (kind Other).
/// On Windows a name the system keeps for a device (NUL, COM1, ...) is not
/// even opened, and is of kind Other too. The system files also define
/// FileExists (datafile.h).
class OpenFile {
public:
    enum class Kind { File, Folder, Other };

    /// Opens `path`; error() says whether it is open.
    explicit OpenFile(const std::string& path);
    ~OpenFile();
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    /// 0 when the file is open, else the InOutError code of the failure.
    int error() const { return error_; }

    /// What the open name is, and its size now in bytes (a file may grow
    /// while it is read).
    struct Status {
        Kind kind;
        std::size_t size;
    };
    /// Throws InOutError when the system cannot say.
    Status status() const;

    /// Reads up to `room` bytes into `into`; 0 at the end of the file.
    /// Throws InOutError.
    std::size_t read(char* into, std::size_t room);

private:
    std::string path_;
    std::intptr_t handle_; ///< a file descriptor or a HANDLE
    int error_ = 0;
};

} // namespace vantorel
