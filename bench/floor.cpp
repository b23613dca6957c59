// vantorel-floor: the least a one-search program must do (FloorWork: read
// the library whole, split it, keep two views per record), to time as a
// whole process next to vantorel-search and grep. Prints the number of
// records. With --marks, lines are split by the program's own LineSplitter
// instead of one memchr per line.
//
//   vantorel-floor [--marks] DIR

#include "floorwork.h"

#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    using vantorel::bench::FloorWork;
    const bool marks = argc == 3 && std::string_view(argv[1]) == "--marks";
    if (argc != 2 && !marks) {
        std::fprintf(stderr, "usage: %s [--marks] DIR\n", argv[0]);
        return 2;
    }
    FloorWork work(marks ? FloorWork::Split::Marks : FloorWork::Split::Memchr);
    std::printf("%ld\n", work.run(argv[argc - 1]));
    return 0;
}
