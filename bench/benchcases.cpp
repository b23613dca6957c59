/*
 * Reads the table of search cases and times those that match one library and one program with
 * Google Benchmark. benchmarkMain first puts the library's name and folder from the environment
 * into variables shared by the whole file, then registers the matching rows and runs them. A
 * timing function can get the folder from benchLibraryDir and hand its result to checkSelected,
 * which records a wrong count in a flag that decides the exit status after the run.
 */
#include "benchcases.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vantorel::bench {

namespace {

/// `text` with each \xHH replaced by the byte it names.
std::string unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must be present, or the backslash is copied as it stands. For "\xD6a" the
        // digits "D6" give byte 214, i goes to 3 and the loop's step to 4, the "a".
        if (text.compare(i, 2, "\\x") == 0 && i + 4 <= text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string gLibraryName;
std::string gLibraryDir;
bool gWrongCount = false;

void findLibrary() {
    const char* named = std::getenv("VANTOREL_BENCH_MIX");
    // A variable that is set but empty counts as unset.
    gLibraryName = named && *named ? named : "mixed";
    const char* dir = std::getenv("VANTOREL_BENCH_LIBRARY");
    if (!dir || !*dir)
        throw std::runtime_error(
            "VANTOREL_BENCH_LIBRARY names no folder (vantorel-genlib writes one)");
    gLibraryDir = std::string(dir) + "/";
}

} // namespace

std::vector<BenchCase> readCases() {
    std::ifstream table(VANTOREL_BENCH_CASES);
    if (!table)
        throw std::runtime_error("cannot read " VANTOREL_BENCH_CASES);
    std::vector<BenchCase> cases;
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        BenchCase row;
        fields >> row.name >> row.library >> row.count >> row.programs >> row.first >> row.second;
        // The last column may be missing: reading it then fails at the end of the line, which
        // eof() excuses. A count that is no number fails earlier and is refused.
        if ((!fields && !fields.eof()) || row.first.empty() ||
            (row.runBy("window") && !row.second.empty()))
            throw std::runtime_error("malformed case: " + line);
        // Decoding waits until the columns are split, so \x20 can put a space inside a keyword.
        row.first = unescaped(row.first);
        row.second = unescaped(row.second);
        cases.push_back(row);
    }
    return cases;
}

const std::string& benchLibraryDir() {
    return gLibraryDir;
}

int benchmarkMain(int argc, char** argv, std::string_view program, const std::string& family,
                  void (*time)(benchmark::State&, const BenchCase&)) {
    try {
        findLibrary();
        int registered = 0;
        // The whole table is read first, so a malformed row stops the run even if it belongs to
        // another library.
        for (const BenchCase& row : readCases()) {
            if (row.library != gLibraryName || !row.runBy(program))
                continue;
            // The registration keeps its own copy of the row, since the table is gone when the
            // benchmarks run.
            benchmark::RegisterBenchmark((family + "/" + row.id()).c_str(), time, row)
                ->Unit(benchmark::kMillisecond);
            ++registered;
        }
        // Without this, a mistyped library name would pass as a successful run of nothing.
        if (registered == 0)
            throw std::runtime_error("bench/cases.txt has no " + std::string(program) +
                                     " case on the library " + gLibraryName);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    benchmark::AddCustomContext("library", gLibraryName);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return gWrongCount ? 1 : 0;
}

void checkSelected(benchmark::State& bench, const BenchCase& row, int selected) {
    if (selected == row.count)
        return;
    std::fprintf(stderr, "%s: selected %d, bench/cases.txt says %d\n", row.id().c_str(), selected,
                 row.count);
    // This marks one benchmark; the flag below carries the failure to the exit status.
    bench.SkipWithError("selected another count than bench/cases.txt says");
    gWrongCount = true;
}

} // namespace vantorel::bench
