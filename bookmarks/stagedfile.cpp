#include "stagedfile.h"

#include <random>
#include <string>
#include <system_error>

namespace bookmarks {
namespace fs = std::filesystem;

StagedFile::StagedFile(fs::path target, std::string_view bytes) : target_(std::move(target)) {
    std::random_device random;
    for (int attempt = 0;; ++attempt) {
        fs::path temporary =
            target_.parent_path() / ("." + target_.filename().string() + ".importing-" +
                                     std::to_string(random() % 1000000));
        try {
            writeNewFileDurably(temporary, bytes, target_);
            temporary_ = std::move(temporary);
            return;
        } catch (const std::system_error& error) {
            if (error.code() != std::errc::file_exists || attempt == 10)
                throw;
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
