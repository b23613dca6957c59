#include "stagedfile.h"

#include <random>
#include <string>
#include <system_error>

namespace bookmarks {
namespace fs = std::filesystem;

StagedFile::StagedFile(fs::path target, std::string_view bytes) : target_(std::move(target)) {
    std::random_device random;
    for (int attempt = 0;; ++attempt) {
        // Hidden, beside the target; built as paths, so that no name is
        // converted through the system's narrow code page.
        fs::path name = ".";
        name += target_.filename();
        name += ".importing-" + std::to_string(random() % 1000000);
        const fs::path temporary = target_.parent_path() / name;
        try {
            writeNewFileDurably(temporary, bytes, target_);
            temporary_ = temporary;
            return;
        } catch (const std::system_error& error) {
            // Named by the file the user knows, not the temporary one.
            if (error.code() != std::errc::file_exists || attempt == 10) {
                const std::u8string file = target_.u8string();
                throw std::system_error(error.code(), std::string(file.begin(), file.end()));
            }
        }
    }
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : target_(std::move(other.target_)), temporary_(std::move(other.temporary_)) {
    other.temporary_.clear();
}

StagedFile::~StagedFile() {
    if (!temporary_.empty()) {
        std::error_code ignored;
        fs::remove(temporary_, ignored);
    }
}

void StagedFile::putInPlace() {
    replaceFileDurably(temporary_, target_);
    temporary_.clear();
}

} // namespace bookmarks
