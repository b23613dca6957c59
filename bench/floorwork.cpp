#include "floorwork.h"

#include "linkdata/linesplitter.h"

#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vantorel::bench {

namespace {

constexpr std::size_t kArenaSize = std::size_t{1} << 32; // address space only
constexpr std::size_t kTexts = 2 * 100001;

constexpr std::size_t kLargePage = 2 * 1024 * 1024;

/// At least `size` bytes of address space that begin and end on a 2 MiB
/// boundary, so that large pages can back all of it (an unaligned end or
/// start would lie in small pages, each faulted in on its own).
void* reserve(std::size_t size) {
    size = (size + kLargePage - 1) / kLargePage * kLargePage;
    void* mapping = ::mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapping == MAP_FAILED)
        return nullptr;
    const auto begin = reinterpret_cast<std::uintptr_t>(mapping);
    const std::uintptr_t start = (begin + kLargePage - 1) / kLargePage * kLargePage;
    if (start > begin)
        ::munmap(mapping, start - begin);
    ::munmap(reinterpret_cast<void*>(start + size), begin + kLargePage - start);
    ::madvise(reinterpret_cast<void*>(start), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(start);
}

} // namespace

/// Calls `line` for every line of `bytes`: with Split::Memchr an LF ends a
/// line; with Split::Marks the program's line rules hold.
template <typename F> void FloorWork::splitLines(std::string_view bytes, F&& line) {
    if (split_ == Split::Marks) {
        LineSplitter lines(const_cast<char*>(bytes.data()), bytes.size());
        while (!lines.atEnd()) {
            const std::string_view text = lines.next().text;
            line(text.data(), text.size());
        }
        return;
    }
    const char* at = bytes.data();
    const char* end = at + bytes.size();
    while (at < end) {
        const void* lf = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        const char* stop = lf ? static_cast<const char*>(lf) : end;
        line(at, static_cast<std::size_t>(stop - at));
        at = stop + 1;
    }
}

FloorWork::FloorWork(Split split)
    : split_(split), arena_(static_cast<char*>(reserve(kArenaSize))),
      views_(static_cast<View*>(reserve(kTexts * sizeof(View)))) {}

FloorWork::~FloorWork() {
    if (arena_ != nullptr)
        ::munmap(arena_, kArenaSize);
    if (views_ != nullptr)
        ::munmap(views_, kTexts * sizeof(View));
}

std::string_view FloorWork::readWhole(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info {};
    ::fstat(fd, &info);
    char* bytes = arena_ + used_;
    std::size_t size = 0;
    for (;;) {
        const ssize_t got = ::read(fd, bytes + size, static_cast<std::size_t>(info.st_size) + 1);
        if (got <= 0)
            break;
        size += static_cast<std::size_t>(got);
    }
    ::close(fd);
    // LineSplitter may read 64 bytes past the end; the arena is far larger.
    used_ += size + 64;
    return {bytes, size};
}

void FloorWork::keep(const char* data, std::size_t size) {
    if (size == 0 || data[0] == '-' || texts_ == kTexts)
        return;
    views_[texts_++] = {data, size};
}

long FloorWork::run(const std::string& dir) {
    if (arena_ == nullptr || views_ == nullptr)
        return -1;
    used_ = 0;
    texts_ = 0;
    const auto keepLine = [this](const char* data, std::size_t size) { keep(data, size); };
    const std::string folder = dir + "/";
    splitLines(readWhole(folder + "vtwzk.txt"), keepLine);
    std::vector<std::string> names;
    splitLines(readWhole(folder + "vtml.txt"), [&](const char* data, std::size_t size) {
        std::string name(data, size);
        std::erase(name, ' ');
        std::erase(name, '\r');
        if (!name.empty())
            names.push_back(name);
    });
    for (const std::string& name : names)
        splitLines(readWhole(folder + name + ".txt"), keepLine);
    return static_cast<long>(texts_ / 2);
}

} // namespace vantorel::bench
