// In-process benchmarks of the search path (catalog, library, selection) and
// of loading the home list, over a generated library in a temporary folder
// (titles of the mix VANTOREL_BENCH_MIX: mixed, long, chinese or latin;
// default mixed).

#include "librarygen.h"

#include "linkdata/linklistfile.h"
#include "linkdata/search.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace vantorel;

std::string gLibraryDir; // ends with '/'
bench::LibraryFacts gFacts;

void searchCase(benchmark::State& bench, std::string_view first, std::string_view second) {
    LinkState state; // like the window's: kept across searches
    state.ProgramDir = gLibraryDir;
    for (auto _ : bench) {
        SearchLibrary(state, first, second);
        benchmark::DoNotOptimize(state.ListCount);
    }
    bench.counters["matches"] = state.ListCount;
    bench.counters["records"] =
        benchmark::Counter(gFacts.records, benchmark::Counter::kIsIterationInvariantRate);
    bench.SetBytesProcessed(bench.iterations() * static_cast<std::int64_t>(gFacts.bytes));
}

void BM_SearchRareLatinWrongCase(benchmark::State& bench) {
    searchCase(bench, bench::kRareKeyword, {});
}
void BM_SearchCommonLatin(benchmark::State& bench) {
    searchCase(bench, bench::kCommonKeyword, {});
}
void BM_SearchChinese(benchmark::State& bench) {
    searchCase(bench, bench::kChineseKeyword, {});
}
void BM_SearchTwoKeywords(benchmark::State& bench) {
    searchCase(bench, bench::kCommonKeyword, bench::kChineseKeyword);
}

void BM_LoadHomeList(benchmark::State& bench) {
    LinkState state;
    state.ProgramDir = gLibraryDir;
    for (auto _ : bench) {
        LoadHomeList(state, state.HomeTable);
        benchmark::DoNotOptimize(state.ListCount);
    }
    bench.counters["records"] = state.ListCount;
}

BENCHMARK(BM_SearchRareLatinWrongCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchCommonLatin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchChinese)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchTwoKeywords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHomeList)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vantorel-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    gLibraryDir = pattern + "/";
    bench::LibraryOptions options;
    if (const char* mix = std::getenv("VANTOREL_BENCH_MIX")) {
        const auto named = bench::mixNamed(mix);
        if (!named) {
            std::fprintf(stderr, "VANTOREL_BENCH_MIX: no mix named %s\n", mix);
            return 1;
        }
        options.mix = *named;
    }
    gFacts = bench::WriteLibrary(gLibraryDir, options);
    benchmark::AddCustomContext("library", std::to_string(gFacts.records) + " records, " +
                                               std::to_string(gFacts.bytes) + " bytes");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(pattern);
    return 0;
}
