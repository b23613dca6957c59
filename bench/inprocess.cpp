/*
 * Provides the folder of library files that benchmarks search, and turns a wrong count into a
 * failing exit code. checkSelected records a mismatch in a flag shared by the whole process, which
 * runBenchmarks reads once the benchmarks have run.
 */
#include "inprocess.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <stdlib.h>

namespace vantorel::bench {

namespace {
bool gWrongCount = false;
}

BenchLibrary::BenchLibrary() {
    const char* named = std::getenv("VANTOREL_BENCH_MIX");
    name_ = named && *named ? named : "mixed";
    const auto options = libraryNamed(name_);
    if (!options)
        throw std::runtime_error("VANTOREL_BENCH_MIX: no library named " + name_);
    if (const char* given = std::getenv("VANTOREL_BENCH_LIBRARY"); given && *given) {
        // generated_ stays false on this path, so the destructor leaves a given folder in place.
        dir_ = std::string(given) + "/";
        return;
    }
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vantorel-bench-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern then holds the real folder name.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a folder like " + pattern);
    dir_ = pattern + "/";
    generated_ = true;
    facts_ = WriteLibrary(dir_, *options);
}

BenchLibrary::~BenchLibrary() {
    if (generated_) {
        // With an error_code, remove_all reports a failed removal there instead of throwing out of
        // the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

void checkSelected(benchmark::State& bench, const BenchCase& row, int selected) {
    if (selected == row.count)
        return;
    std::fprintf(stderr, "%s: selected %d, bench/cases.txt says %d\n", row.id().c_str(), selected,
                 row.count);
    bench.SkipWithError("selected another count than bench/cases.txt says");
    gWrongCount = true;
}

int runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return gWrongCount ? 1 : 0;
}

} // namespace vantorel::bench
