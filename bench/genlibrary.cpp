// vantorel-genlib: writes a benchmark library into a folder.

#include "librarygen.h"

#include <cstdio>
#include <exception>
#include <string>

// Hands a folder and an optional library name to WriteLibrary and prints the counts it returns,
// one to a line. Exits with 2 on bad arguments and with 1 when writing throws.
int main(int argc, char** argv) {
    const auto options = vantorel::bench::libraryNamed(argc == 3 ? argv[2] : "mixed");
    if (argc < 2 || argc > 3 || !options) {
        std::fprintf(stderr,
                     "usage: %s DIR [LIBRARY]\n"
                     "LIBRARY: mixed, long, chinese, latin or unseen, and :SEED unless 1\n",
                     argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    // WriteLibrary joins file names straight onto this text: without the slash, "out" would give
    // "outvtml.txt" beside the folder.
    if (dir.back() != '/')
        dir += '/';
    try {
        const auto facts = vantorel::bench::WriteLibrary(dir, *options);
        std::printf("records %d\nbytes %llu\nrare %d\ncommon %d\nchinese %d\ncommon+chinese %d\n",
                    facts.records, static_cast<unsigned long long>(facts.bytes), facts.rare,
                    facts.common, facts.chinese, facts.commonAndChinese);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vantorel-genlib: %s\n", error.what());
        return 1;
    }
    return 0;
}
