// vantorel-benchmarks: the search path (catalog, library, selection) in
// process, for each case of bench/cases.txt that names "micro" on the
// library of VANTOREL_BENCH_MIX.

#include "benchcases.h"

#include "linkdata/search.h"

#include <filesystem>

namespace {

using namespace vantorel;

void searchCase(benchmark::State& bench, const bench::BenchCase& row) {
    LinkState state; // like the window's: kept across searches
    state.ProgramDir = bench::benchLibraryDir();
    std::int64_t bytes = 0; // the library file, the catalog and the member files
    for (const auto& file : std::filesystem::directory_iterator(state.ProgramDir))
        if (file.path().filename() != "vtsy.txt")
            bytes += static_cast<std::int64_t>(file.file_size());
    for (auto _ : bench) {
        SearchLibrary(state, row.first, row.second);
        benchmark::DoNotOptimize(state.ListCount);
    }
    bench::checkSelected(bench, row, state.ListCount);
    bench.SetBytesProcessed(bench.iterations() * bytes);
}

} // namespace

int main(int argc, char** argv) {
    return bench::benchmarkMain(argc, argv, "micro", "BM_Search", searchCase);
}
