// vantorel-search: one search over a folder, as the window runs it, so that
// a whole process can be timed. Prints the number of titles selected.

#include "linkdata/ioerror.h"
#include "linkdata/search.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s DIR KEYWORD [KEYWORD2]\n", argv[0]);
        return 2;
    }
    // The program keeps one state for its whole run and never gives it back;
    // neither does this one, so that the time measured is the search's, not
    // the freeing of the tables at exit.
    static vantorel::LinkState& state = *new vantorel::LinkState;
    state.ProgramDir = argv[1];
    if (state.ProgramDir.back() != '/')
        state.ProgramDir += '/';
    try {
        vantorel::SearchLibrary(state, argv[2], argc == 4 ? argv[3] : "");
    } catch (const vantorel::LoadError& error) {
        std::fprintf(stderr, "vantorel-search: %s\n", error.what());
        return 1;
    }
    std::printf("%d\n", state.ListCount);
    return 0;
}
