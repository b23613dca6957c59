// vantorel-floor: the least a one-search program must do, to time as a whole
// process next to vantorel-search and grep: read the library file, the
// catalog and every member file it names whole into one arena (2 MiB pages
// where the system offers them), split every file into lines with one
// memchr per line and keep each record as two views, title and address,
// skipping empty and "-" lines. No keyword is tested, no result is copied,
// and no rule beyond LF line ends is applied. Prints the number of records.
//
//   vantorel-floor DIR

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct View {
    const char* data;
    std::size_t size;
};

char* gArena = nullptr;
std::size_t gUsed = 0;
constexpr std::size_t kArenaSize = std::size_t{1} << 32; // address space only

std::string_view readWhole(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info {};
    ::fstat(fd, &info);
    char* bytes = gArena + gUsed;
    std::size_t size = 0;
    for (;;) {
        const ssize_t got = ::read(fd, bytes + size, static_cast<std::size_t>(info.st_size) + 1);
        if (got <= 0)
            break;
        size += static_cast<std::size_t>(got);
    }
    ::close(fd);
    gUsed += size;
    return {bytes, size};
}

/// Calls `line` for every line of `bytes` (LF ends a line).
template <typename F> void splitLines(std::string_view bytes, F&& line) {
    const char* at = bytes.data();
    const char* end = at + bytes.size();
    while (at < end) {
        const void* lf = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        const char* stop = lf ? static_cast<const char*>(lf) : end;
        line(at, static_cast<std::size_t>(stop - at));
        at = stop + 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    void* arena = ::mmap(nullptr, kArenaSize, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (arena == MAP_FAILED)
        return 1;
    ::madvise(arena, kArenaSize, MADV_HUGEPAGE);
    gArena = static_cast<char*>(arena);
    // The records' views, like the program's tables: address space reserved
    // once, in large pages, touched only where written; never freed.
    constexpr std::size_t kTexts = 2 * 100001;
    void* views = ::mmap(nullptr, kTexts * sizeof(View), PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (views == MAP_FAILED)
        return 1;
    ::madvise(views, kTexts * sizeof(View), MADV_HUGEPAGE);
    View* const records = static_cast<View*>(views);
    std::size_t texts = 0;
    const auto keep = [&](const char* data, std::size_t size) {
        if (size == 0 || data[0] == '-' || texts == kTexts)
            return;
        records[texts++] = {data, size};
    };
    const std::string dir = std::string(argv[1]) + "/";
    splitLines(readWhole(dir + "vtwzk.txt"), keep);
    std::vector<std::string> names;
    splitLines(readWhole(dir + "vtml.txt"), [&](const char* data, std::size_t size) {
        std::string name(data, size);
        std::erase(name, ' ');
        std::erase(name, '\r');
        if (!name.empty())
            names.push_back(name);
    });
    for (const std::string& name : names)
        splitLines(readWhole(dir + name + ".txt"), keep);
    std::printf("%zu\n", texts / 2);
    return 0;
}
