// Writing and replacing a file durably with Win32 calls: FlushFileBuffers
// before the rename, and a rename that is written through.

#include "bookmarks/stagedfile.h"

#include <algorithm>
#include <system_error>
#include <windows.h>

namespace bookmarks {
namespace fs = std::filesystem;
namespace {

// Takes the error as a parameter, so callers fetch GetLastError before another call can change it.
// The path goes into the message as UTF-8.
[[noreturn]] void failWith(DWORD error, const fs::path& path) {
    throw std::system_error(static_cast<int>(error), std::system_category(),
                            reinterpret_cast<const char*>(path.u8string().c_str()));
}

} // namespace

void writeNewFileDurably(const fs::path& path, std::string_view bytes, const fs::path& like) {
    // The new file takes the folder's permissions, as the old one did.
    (void)like;
    // CREATE_NEW refuses an existing file, and share mode 0 keeps others from opening this one
    // while it is written.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // Reported as the portable file_exists, which the StagedFile constructor looks for to try
        // another temporary name.
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
            throw std::system_error(std::make_error_code(std::errc::file_exists));
        failWith(error, path);
    }
    DWORD error = 0;
    for (std::size_t written = 0; error == 0 && written < bytes.size();) {
        // WriteFile takes a 32-bit count, so large content goes in pieces of at most 1 GiB: 2.5
        // GiB takes three writes.
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
        DWORD n = 0;
        if (!WriteFile(file, bytes.data() + written, chunk, &n, nullptr))
            error = GetLastError();
        written += n;
    }
    if (error == 0 && !FlushFileBuffers(file))
        error = GetLastError();
    // The handle is closed even after a failure, and the first error is the one kept.
    if (!CloseHandle(file) && error == 0)
        error = GetLastError();
    if (error != 0) {
        // Deleting comes after closing, because the unshared open handle would block it.
        DeleteFileW(path.c_str());
        failWith(error, path);
    }
}

void replaceFileDurably(const fs::path& from, const fs::path& to) {
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of turning into a copy.
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        failWith(GetLastError(), to);
}

} // namespace bookmarks
