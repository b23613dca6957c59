// vantorel-floor: the least a one-search program must do (FloorWork: read
// the library whole, split it, keep two views per record), to time as a
// whole process next to vantorel-search and grep. Prints the number of
// records.
//
//   vantorel-floor DIR

#include "floorwork.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    vantorel::bench::FloorWork work;
    const long records = work.run(argv[1]);
    if (records < 0)
        return 1;
    std::printf("%ld\n", records);
    return 0;
}
