#pragma once

#include "benchcases.h"
#include "librarygen.h"

#include <benchmark/benchmark.h>

#include <string>

namespace vantorel::bench {

/// The library the in-process benchmarks search: VANTOREL_BENCH_MIX names
/// it as bench/cases.txt does (default "mixed"). It is generated into a
/// temporary folder, removed at the end, unless VANTOREL_BENCH_LIBRARY names
/// a folder that holds it already (so that a shell suite can time other
/// programs over the same files).
class BenchLibrary {
public:
    BenchLibrary(); ///< throws std::runtime_error
    ~BenchLibrary();
    BenchLibrary(const BenchLibrary&) = delete;
    BenchLibrary& operator=(const BenchLibrary&) = delete;

    const std::string& name() const { return name_; }
    const std::string& dir() const { return dir_; }      ///< ends with '/'
    const LibraryFacts& facts() const { return facts_; } ///< zeros when the folder was given

private:
    std::string name_;
    std::string dir_;
    LibraryFacts facts_;
    bool generated_ = false;
};

/// Marks the benchmark failed when `selected` is not the case's count, so
/// that a wrong answer is never reported as a time.
void checkSelected(benchmark::State& bench, const BenchCase& row, int selected);

/// Runs the registered benchmarks; 1 when any selected a wrong count.
int runBenchmarks(int argc, char** argv);

} // namespace vantorel::bench
