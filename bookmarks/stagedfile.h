#pragma once

#include <filesystem>
#include <string_view>

namespace bookmarks {

// A file written into the user's folder is written whole to a temporary
// file beside it, flushed to the disk, and only then renamed over the old
// one: a crash or a full disk leaves the old file or the new one, never
// half of either. Several files are all staged before any is put in place,
// so that a failure to write one changes none.

/// A file's new bytes waiting beside it under a temporary name.
class StagedFile {
public:
    /// Writes `bytes` to a temporary file in the folder of `target` and
    /// flushes it to the disk. Throws std::system_error (what names the file)
    /// when it cannot; nothing is left behind then.
    StagedFile(std::filesystem::path target, std::string_view bytes);
    /// Removes the temporary file unless it was put in place.
    ~StagedFile();
    StagedFile(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    StagedFile& operator=(StagedFile&&) = delete;

    /// Renames the temporary file over the target, in one step. Throws
    /// std::system_error when it cannot.
    void putInPlace();

    const std::filesystem::path& target() const { return target_; }

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_; ///< empty once put in place
};

// What differs by system (posix/stagedfile.cpp, windows/stagedfile.cpp).

/// Creates `path`, which must not exist, with `bytes`, flushed to the disk;
/// with the permissions of `like` where that file exists. Throws
/// std::system_error, having removed what it created.
void writeNewFileDurably(const std::filesystem::path& path, std::string_view bytes,
                         const std::filesystem::path& like);

/// Renames `from` over `to` atomically, and makes the rename durable.
void replaceFileDurably(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace bookmarks
