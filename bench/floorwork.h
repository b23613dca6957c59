#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace vantorel {
class PageReservation;
}

namespace vantorel::bench {

/// The least a search must do, without any rule of the program: read the
/// library file, the catalog and every member file it names whole into one
/// arena (2 MiB pages where the system offers them), split every file into
/// lines and keep each record as two views, title and address, skipping
/// empty and "-" lines. No keyword is tested and no result is written. The
/// memory is reserved once and reused by every run, as a running program
/// reuses it.
class FloorWork {
public:
    /// How lines are found: one memchr per line, or the program's own
    /// LineSplitter (one SIMD pass that builds a line-end bitmap).
    enum class Split { Memchr, Marks };

    explicit FloorWork(Split split = Split::Memchr);
    ~FloorWork();
    FloorWork(const FloorWork&) = delete;
    FloorWork& operator=(const FloorWork&) = delete;

    /// One search's worth of that work over the folder `dir`; gives the
    /// number of records kept.
    long run(const std::string& dir);

private:
    struct View {
        const char* data;
        std::size_t size;
    };

    std::string_view readWhole(const std::string& path);
    void keep(const char* data, std::size_t size);
    template <typename F> void splitLines(std::string_view bytes, F&& line);

    Split split_;
    std::unique_ptr<PageReservation> arena_; ///< in whole 2 MiB pages, as the tables' memory
    std::size_t used_ = 0;
    std::unique_ptr<PageReservation> views_;
    std::size_t texts_ = 0;
};

} // namespace vantorel::bench
