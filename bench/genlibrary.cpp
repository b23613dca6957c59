// vantorel-genlib: writes the benchmark library into a folder.

#include "librarygen.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

int usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s DIR [--seed N] [--records N] [--mix mixed|long|chinese|latin]\n",
                 program);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc % 2 != 0)
        return usage(argv[0]);
    std::string dir = argv[1];
    if (dir.back() != '/')
        dir += '/';
    vantorel::bench::LibraryOptions options;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--mix") {
            const auto mix = vantorel::bench::mixNamed(argv[i + 1]);
            if (!mix)
                return usage(argv[0]);
            options.mix = *mix;
            continue;
        }
        char* end = nullptr;
        const unsigned long long value = std::strtoull(argv[i + 1], &end, 10);
        if (*end != '\0')
            return usage(argv[0]);
        if (option == "--seed")
            options.seed = value;
        else if (option == "--records" && value > 0 && value <= 100000)
            options.records = static_cast<int>(value);
        else
            return usage(argv[0]);
    }
    try {
        const auto facts = vantorel::bench::WriteLibrary(dir, options);
        std::printf("records %d\nbytes %llu\nrare %d\ncommon %d\nchinese %d\ncommon+chinese %d\n",
                    facts.records, static_cast<unsigned long long>(facts.bytes), facts.rare,
                    facts.common, facts.chinese, facts.commonAndChinese);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vantorel-genlib: %s\n", error.what());
        return 1;
    }
    return 0;
}
