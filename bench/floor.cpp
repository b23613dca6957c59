// vantorel-floor: the least a one-search program must do, timed as a whole
// process next to vantorel-search: read the library file, the catalog and
// the member files whole into one arena (2 MiB pages, as the tables'
// memory), split them into lines (memchr, or with --marks the program's
// LineSplitter) and keep two views a record, skipping empty and "-" lines.
// Prints the number of records kept.
//
//   vantorel-floor [--marks] DIR

#include "linkdata/linesplitter.h"
#include "linkdata/pagereservation.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct View {
    const char* data;
    std::size_t size;
};
constexpr std::size_t kTexts = 2 * 100001;

/// Calls `line` for every line of `bytes`.
template <typename F> void splitLines(bool marks, std::string_view bytes, F&& line) {
    if (marks) {
        vantorel::LineSplitter lines(const_cast<char*>(bytes.data()), bytes.size());
        while (!lines.atEnd()) {
            const std::string_view text = lines.next().text;
            line(text.data(), text.size());
        }
        return;
    }
    for (const char *at = bytes.data(), *end = at + bytes.size(); at < end;) {
        const void* lf = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        const char* stop = lf ? static_cast<const char*>(lf) : end;
        line(at, static_cast<std::size_t>(stop - at));
        at = stop + 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    const bool marks = argc == 3 && std::string_view(argv[1]) == "--marks";
    if (argc != 2 && !marks) {
        std::fprintf(stderr, "usage: %s [--marks] DIR\n", argv[0]);
        return 2;
    }
    vantorel::PageReservation arena(std::size_t{1} << 32, 0); // address space only
    vantorel::PageReservation views(kTexts * sizeof(View), 0);
    std::size_t used = 0;
    std::size_t texts = 0;
    const auto readWhole = [&](const std::string& path) -> std::string_view {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return {};
        struct stat info {};
        ::fstat(fd, &info);
        char* bytes = arena.data() + used;
        std::size_t size = 0;
        for (ssize_t got; (got = ::read(fd, bytes + size, std::size_t(info.st_size) + 1)) > 0;)
            size += static_cast<std::size_t>(got);
        ::close(fd);
        used += size + 64; // LineSplitter may read 64 bytes past the end
        return {bytes, size};
    };
    const auto keep = [&](const char* data, std::size_t size) {
        if (size != 0 && data[0] != '-' && texts != kTexts)
            reinterpret_cast<View*>(views.data())[texts++] = {data, size};
    };
    const std::string folder = std::string(argv[argc - 1]) + "/";
    splitLines(marks, readWhole(folder + "vtwzk.txt"), keep);
    std::vector<std::string> names;
    splitLines(marks, readWhole(folder + "vtml.txt"), [&](const char* data, std::size_t size) {
        std::string name(data, size);
        std::erase(name, ' ');
        std::erase(name, '\r');
        if (!name.empty())
            names.push_back(name);
    });
    for (const std::string& name : names)
        splitLines(marks, readWhole(folder + name + ".txt"), keep);
    std::printf("%ld\n", static_cast<long>(texts / 2));
    return 0;
}
