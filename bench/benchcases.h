#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

namespace vantorel::bench {

/// One row of bench/cases.txt: a search over a generated library and the
/// number of titles it must select.
struct BenchCase {
    std::string name;
    std::string library; ///< as libraryNamed() reads it
    int count = 0;
    std::string programs; ///< search, micro, window, separated by commas
    std::string first;    ///< code page 936 bytes, escapes decoded
    std::string second;

    std::string id() const { return library + "/" + name; }
    bool runBy(std::string_view program) const {
        return ("," + programs + ",").find("," + std::string(program) + ",") != std::string::npos;
    }
};

/// Every row of bench/cases.txt; throws std::runtime_error when the table
/// cannot be read or a row is malformed (a window case has one keyword:
/// the window's box holds one).
std::vector<BenchCase> readCases();

/// The library the in-process benchmarks search: VANTOREL_BENCH_MIX names it
/// as bench/cases.txt does (default "mixed"), VANTOREL_BENCH_LIBRARY the
/// folder vantorel-genlib wrote it in (bench/run.sh does both), so that
/// every program of a suite reads the same files.
struct BenchLibrary {
    std::string name;
    std::string dir; ///< ends with '/'
};
const BenchLibrary& benchLibrary();

/// The main of a benchmark program: finds the library, registers `time` as
/// FAMILY/LIBRARY/CASE (in milliseconds) for each of its cases that
/// `program` runs, and runs the benchmarks the command line names. Gives 1
/// when the table cannot be read or no library is named, the library has no such
/// case, or a case selected another count than its own (checkSelected).
int benchmarkMain(int argc, char** argv, std::string_view program, const std::string& family,
                  void (*time)(benchmark::State&, const BenchCase&));

/// Marks the benchmark failed when `selected` is not the case's count, so
/// that a wrong answer is never reported as a time.
void checkSelected(benchmark::State& bench, const BenchCase& row, int selected);

} // namespace vantorel::bench
