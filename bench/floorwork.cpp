/*
 * Reads a library's files whole into one reserved arena, cuts them into lines and keeps a pointer
 * and length for the lines that count. run() resets both fill marks, then takes the main file, the
 * catalog and the files the catalog names, in that order. The kept views point into the arena, so
 * the next run overwrites what they refer to.
 */
#include "floorwork.h"

#include "linkdata/linesplitter.h"
#include "linkdata/pagereservation.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vantorel::bench {

namespace {

constexpr std::size_t kArenaSize = std::size_t{1} << 32; // address space only
// Room for 100001 pairs of lines; keep() drops further ones, so run() never returns more than
// that.
constexpr std::size_t kTexts = 2 * 100001;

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
        // A last line without LF runs to the end, and at then passes end, which stops the loop. A
        // CR before the LF stays part of the line.
        const char* stop = lf ? static_cast<const char*>(lf) : end;
        line(at, static_cast<std::size_t>(stop - at));
        at = stop + 1;
    }
}

FloorWork::FloorWork(Split split)
    : split_(split), arena_(std::make_unique<PageReservation>(kArenaSize, 0)),
      views_(std::make_unique<PageReservation>(kTexts * sizeof(View), 0)) {}

FloorWork::~FloorWork() = default;

std::string_view FloorWork::readWhole(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened yields no lines and is not reported.
    if (fd < 0)
        return {};
    struct stat info {};
    ::fstat(fd, &info);
    char* bytes = arena_->data() + used_;
    std::size_t size = 0;
    for (;;) {
        // Asking for one byte more than the size leaves room to notice the end: a 10-byte file
        // gives 10, then 0. A read error also ends the loop, keeping what came before.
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
    reinterpret_cast<View*>(views_->data())[texts_++] = {data, size};
}

long FloorWork::run(const std::string& dir) {
    used_ = 0;
    texts_ = 0;
    const auto keepLine = [this](const char* data, std::size_t size) { keep(data, size); };
    const std::string folder = dir + "/";
    splitLines(readWhole(folder + "vtwzk.txt"), keepLine);
    std::vector<std::string> names;
    splitLines(readWhole(folder + "vtml.txt"), [&](const char* data, std::size_t size) {
        // The name is a copy, so stripping blanks and the CR leaves the arena's bytes alone.
        std::string name(data, size);
        std::erase(name, ' ');
        std::erase(name, '\r');
        if (!name.empty())
            names.push_back(name);
    });
    for (const std::string& name : names)
        splitLines(readWhole(folder + name + ".txt"), keepLine);
    // Two kept lines make one record; an odd one left over is not counted, so 7 lines give 3.
    return static_cast<long>(texts_ / 2);
}

} // namespace vantorel::bench
