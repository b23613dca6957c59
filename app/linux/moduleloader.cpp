/*
 * Finds out whether the window module may be loaded, then loads it and returns its entry.
 * loadWindowEntry checks the folder, then the file, and calls dlopen only when both give an empty
 * reason, because loading already runs the module's initializers. The checks share one convention:
 * an empty string means no objection, anything else is the text for the user.
 */
#include "moduleloader.h"

#include "windowentry.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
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
    // A short read counts as failure, so callers never look at a partly filled structure.
    return ::pread(fd, into, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

/// True when [offset, offset + count * size) lies inside a file of `fileSize` bytes.
bool inside(std::uint64_t offset, std::uint64_t count, std::uint64_t size, std::uint64_t fileSize) {
    // Divides and subtracts so that huge header values cannot wrap around. In a file of 1000
    // bytes, 10 entries of 56 bytes pass up to offset 440. A size of 0 covers no bytes and passes
    // at any offset.
    return size == 0 || (count <= fileSize / size && offset <= fileSize - count * size);
}

/// The machine the launcher itself was built for; EM_NONE when unknown.
Elf64_Half ownMachine() {
    // e_machine has the same place in 32-bit and 64-bit headers, so this structure serves for
    // both.
    Elf64_Ehdr header{};
    const int fd = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    const bool read = fd >= 0 && readAt(fd, &header, sizeof header, 0);
    if (fd >= 0)
        ::close(fd);
    return read ? header.e_machine : Elf64_Half{EM_NONE};
}

} // namespace

std::string untrustedFolderReason(const std::string& folder) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0)
        return std::strerror(errno);
    if (!S_ISDIR(info.st_mode))
        return "it is no folder";
    return ownerProblem(info);
}

std::string unusableModuleReason(const std::string& file) {
    // O_NOFOLLOW makes a symbolic link in the last path element fail here. What follows examines
    // this one descriptor, so owner, mode and contents are those of the same file.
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
    // Without a readable /proc the machine is EM_NONE and is not compared. The entry size must
    // match exactly, because the loop below steps through the table by sizeof(Elf64_Phdr).
    if (!readAt(fd, &header, sizeof header, 0) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_type != ET_DYN ||
        (header.e_machine != machine && machine != EM_NONE) ||
        header.e_phentsize != sizeof(Elf64_Phdr))
        return "it is no shared object of this machine";
    // The section headers are not needed for loading, but they usually stand at the end of the
    // file, so a cut shows there first.
    if (!inside(header.e_phoff, header.e_phnum, header.e_phentsize, fileSize) ||
        !inside(header.e_shoff, header.e_shnum, header.e_shentsize, fileSize))
        return "it is cut short";
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        if (!readAt(fd, &segment, sizeof segment,
                    header.e_phoff + std::uint64_t{i} * sizeof segment))
            return "it is cut short";
        // Compares p_filesz rather than p_memsz: memory beyond the file's share is filled with
        // zeros and needs no bytes in the file.
        if (segment.p_type == PT_LOAD && !inside(segment.p_offset, 1, segment.p_filesz, fileSize))
            return "it is cut short";
    }
    return {};
}

const VantorelWindowEntry* loadWindowEntry(const std::string& programDir) {
    // Plain joining relies on the '/' that programDir ends with.
    const std::string file = programDir + kWindowModuleFile;
    std::string why = untrustedFolderReason(programDir);
    if (why.empty())
        why = unusableModuleReason(file);
    if (!why.empty()) {
        std::fprintf(stderr, "vantorel: cannot use the window program %s: %s\n", file.c_str(),
                     why.c_str());
        return nullptr;
    }
    // The module stays loaded until the process ends: Qt's objects and
    // handlers registered at exit live in it.
    void* module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "vantorel: cannot load the window program: %s\n", ::dlerror());
        return nullptr;
    }
    const auto* entry =
        static_cast<const VantorelWindowEntry*>(::dlsym(module, kWindowEntrySymbol));
    // The version is compared before `run` is read, since another version may have laid out the
    // rest differently.
    if (!entry || entry->version != kWindowEntryVersion || !entry->run) {
        std::fprintf(stderr,
                     "vantorel: the window program %s is of another version than this launcher "
                     "(version %u); install both from the same build\n",
                     file.c_str(), kWindowEntryVersion);
        return nullptr;
    }
    return entry;
}

} // namespace vantorel
