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

/// The folder, ending with '/', that VANTOREL_BENCH_LIBRARY names: the
/// library VANTOREL_BENCH_MIX names as bench/cases.txt does (default
/// "mixed"), written by vantorel-genlib. bench/run.sh sets both, so that
/// every program of a suite reads the same files.
const std::string& benchLibraryDir();

/// The main of a benchmark program: registers `time` as FAMILY/LIBRARY/CASE
/// (in milliseconds) for each case on the library that `program` runs, and
/// runs the benchmarks the command line names. Gives 1 when the table cannot
/// be read, no library is named or it has no such case, or a case selected
/// another count than its own (checkSelected).
int benchmarkMain(int argc, char** argv, std::string_view program, const std::string& family,
                  void (*time)(benchmark::State&, const BenchCase&));

/// Marks the benchmark failed when `selected` is not the case's count, so
/// that a wrong answer is never reported as a time.
void checkSelected(benchmark::State& bench, const BenchCase& row, int selected);

} // namespace vantorel::bench
