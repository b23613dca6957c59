#pragma once

#include "linkdata/linkstate.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace vantorel::test {

/// A fresh folder standing in for the program's folder, removed afterwards.
/// Its names and paths are UTF-8, as the program's are.
class TempFolder {
public:
    TempFolder() {
        // Named as mkdtemp names it (vantorel-XXXXXX), which MinGW lacks:
        // some tests rely on the length of the paths inside.
        const std::string_view letters =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        std::random_device random;
        std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        do {
            std::string name = "vantorel-";
            for (int i = 0; i < 6; ++i)
                name += letters[pick(random)];
            path_ = base / name;
        } while (!std::filesystem::create_directory(path_));
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    /// The folder with its trailing delimiter, as ProgramDir holds it.
    std::string dir() const { return utf8(path_) + "/"; }

    /// Writes `bytes` exactly to `name` inside the folder.
    void write(const std::string& name, std::string_view bytes) const {
        const auto file = path_ / fromUtf8(name);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }

    std::string path(const std::string& name) const { return utf8(path_ / fromUtf8(name)); }

private:
    static std::filesystem::path fromUtf8(const std::string& name) {
        return std::u8string(name.begin(), name.end());
    }
    static std::string utf8(const std::filesystem::path& path) {
        const std::u8string name = path.u8string();
        return {name.begin(), name.end()};
    }

    std::filesystem::path path_;
};

} // namespace vantorel::test
