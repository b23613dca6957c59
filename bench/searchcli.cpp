// vantorel-search: one search over a folder, as the window runs it, so that
// a whole process can be timed. Prints the number of titles selected. With
// --load, it only loads the catalog and the library and prints the number
// of records: the search's own share of the time is the difference.

#include "linkdata/ioerror.h"
#include "linkdata/library.h"
#include "linkdata/search.h"
#include "linkdata/vectorscan.h"

#include <cstdio>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    if (argc > 2 && std::string_view(argv[1]) == "--width") {
        if (std::string_view(argv[2]) != "16" && std::string_view(argv[2]) != "32") {
            std::fprintf(stderr, "%s: --width is 16 or 32\n", argv[0]);
            return 2;
        }
        vantorel::vectorscan::setAvx2(std::string_view(argv[2]) == "32");
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    const bool loadOnly = argc > 1 && std::string_view(argv[1]) == "--load";
    if (loadOnly ? argc != 3 : (argc < 3 || argc > 4)) {
        std::fprintf(stderr,
                     "usage: %s [--width 16|32] DIR KEYWORD [KEYWORD2]\n"
                     "       %s [--width 16|32] --load DIR\n",
                     argv[0], argv[0]);
        return 2;
    }
    // The program keeps one state for its whole run and never gives it back;
    // neither does this one, so that the time measured is the search's, not
    // the freeing of the tables at exit.
    static vantorel::LinkState& state = *new vantorel::LinkState;
    state.ProgramDir = loadOnly ? argv[2] : argv[1];
    if (state.ProgramDir.back() != '/')
        state.ProgramDir += '/';
    try {
        if (loadOnly) {
            vantorel::LoadCatalog(state);
            vantorel::LoadLibrary(state);
        } else {
            vantorel::SearchLibrary(state, argv[2], argc == 4 ? argv[3] : "");
        }
    } catch (const vantorel::LoadError& error) {
        std::fprintf(stderr, "vantorel-search: %s\n", error.what());
        return 1;
    }
    std::printf("%d\n", state.ListCount);
    return 0;
}
