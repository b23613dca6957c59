// In-process benchmarks of the search path (catalog, library, selection),
// one for each case of bench/cases.txt that names "micro" on the library of
// VANTOREL_BENCH_MIX, and of loading the home list.

#include "inprocess.h"

#include "linkdata/linklistfile.h"
#include "linkdata/search.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

namespace {

using namespace vantorel;

std::unique_ptr<bench::BenchLibrary> gLibrary;

void searchCase(benchmark::State& bench, const bench::BenchCase& row) {
    LinkState state; // like the window's: kept across searches
    state.ProgramDir = gLibrary->dir();
    for (auto _ : bench) {
        SearchLibrary(state, row.first, row.second);
        benchmark::DoNotOptimize(state.ListCount);
    }
    bench::checkSelected(bench, row, state.ListCount);
    const bench::LibraryFacts& facts = gLibrary->facts();
    bench.counters["records"] =
        benchmark::Counter(facts.records, benchmark::Counter::kIsIterationInvariantRate);
    bench.SetBytesProcessed(bench.iterations() * static_cast<std::int64_t>(facts.bytes));
}

void BM_LoadHomeList(benchmark::State& bench) {
    LinkState state;
    state.ProgramDir = gLibrary->dir();
    for (auto _ : bench) {
        LoadHomeList(state, state.HomeTable);
        benchmark::DoNotOptimize(state.ListCount);
    }
    bench.counters["records"] = state.ListCount;
}

BENCHMARK(BM_LoadHomeList)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    try {
        gLibrary = std::make_unique<bench::BenchLibrary>();
        for (const auto& row : bench::casesOf(gLibrary->name(), "micro"))
            benchmark::RegisterBenchmark(("BM_Search/" + row.id()).c_str(),
                                         [row](benchmark::State& bench) { searchCase(bench, row); })
                ->Unit(benchmark::kMillisecond);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vantorel-benchmarks: %s\n", error.what());
        return 1;
    }
    const bench::LibraryFacts& facts = gLibrary->facts();
    benchmark::AddCustomContext("library", gLibrary->name() + ", " + std::to_string(facts.records) +
                                               " records, " + std::to_string(facts.bytes) +
                                               " bytes");
    const int status = bench::runBenchmarks(argc, argv);
    gLibrary.reset();
    return status;
}
