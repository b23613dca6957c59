#include "windowmodule.h"

#include <cerrno>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace vantorel {

namespace {

/// Empty when `info` belongs to this user or root and only its owner may write it.
std::string ownerProblem(const struct stat& info) {
    if (info.st_uid != ::getuid() && info.st_uid != 0)
        return "it belongs to another user";
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return "others may write to it";
    return {};
}

bool readAt(int fd, void* into, std::size_t size, std::uint64_t offset) {
    return ::pread(fd, into, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

/// True when [offset, offset + count * size) lies inside a file of `fileSize` bytes.
bool inside(std::uint64_t offset, std::uint64_t count, std::uint64_t size, std::uint64_t fileSize) {
    return size == 0 || (count <= fileSize / size && offset <= fileSize - count * size);
}

/// The machine the launcher itself was built for; EM_NONE when unknown.
Elf64_Half ownMachine() {
    Elf64_Ehdr header{};
    const int fd = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    const bool read = fd >= 0 && readAt(fd, &header, sizeof header, 0);
    if (fd >= 0)
        ::close(fd);
    return read ? header.e_machine : Elf64_Half{EM_NONE};
}

// The folder where the build put the module; installing writes the install
// folder over it (app/CMakeLists.txt finds it by its marker), so that the
// prefix given at install time counts. Volatile: read as the file holds it.
constexpr std::string_view kFolderMarker = "VANTOREL-MODULE-FOLDER:";
[[gnu::used]] volatile const char kModuleFolderSlot[4096] =
    "VANTOREL-MODULE-FOLDER:" VANTOREL_BUILD_MODULE_DIR;

std::string slotFolder() {
    std::string folder;
    for (std::size_t i = kFolderMarker.size(); i < sizeof kModuleFolderSlot && kModuleFolderSlot[i];
         ++i)
        folder += kModuleFolderSlot[i];
    return folder;
}

} // namespace

std::vector<std::string> windowModuleFolders(const std::string& programDir) {
    std::vector<std::string> folders{programDir};
    if (std::string other = slotFolder(); !other.empty() && other != programDir)
        folders.push_back(std::move(other));
    return folders;
}

std::string untrustedFolderReason(const std::string& folder) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0)
        return std::strerror(errno);
    if (!S_ISDIR(info.st_mode))
        return "it is no folder";
    return ownerProblem(info);
}

std::string unusableModuleReason(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return std::strerror(errno);
    if (!S_ISREG(info.st_mode))
        return "it is no plain file";
    if (std::string problem = ownerProblem(info); !problem.empty())
        return problem;

    const auto fileSize = static_cast<std::uint64_t>(info.st_size);
    const Elf64_Half machine = ownMachine();
    Elf64_Ehdr header{};
    if (!readAt(fd, &header, sizeof header, 0) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_type != ET_DYN ||
        (header.e_machine != machine && machine != EM_NONE) ||
        header.e_phentsize != sizeof(Elf64_Phdr))
        return "it is no shared object of this machine";
    if (!inside(header.e_phoff, header.e_phnum, header.e_phentsize, fileSize) ||
        !inside(header.e_shoff, header.e_shnum, header.e_shentsize, fileSize))
        return "it is cut short";
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        if (!readAt(fd, &segment, sizeof segment,
                    header.e_phoff + std::uint64_t{i} * sizeof segment))
            return "it is cut short";
        if (segment.p_type == PT_LOAD && !inside(segment.p_offset, 1, segment.p_filesz, fileSize))
            return "it is cut short";
    }
    return {};
}

} // namespace vantorel
