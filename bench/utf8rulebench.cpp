// Built into vantorel-benchmarks: the UTF-8 data file rule
// (codepage/utf8file.h), what deciding costs on files it reads to their end,
// ASCII and UTF-8, and what converting a UTF-8 file costs.

#include "librarygen.h"

#include "codepage/cp936.h"
#include "codepage/utf8file.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace vantorel;

/// A library file of 20000 records from the generator, in code page 936.
const std::string& libraryFile() {
    static const std::string bytes = [] {
        std::string dir =
            (std::filesystem::temp_directory_path() / "vantorel-utf8bench-XXXXXX").string();
        if (!::mkdtemp(dir.data()))
            std::abort();
        bench::WriteLibrary(dir + "/", {.seed = 7, .records = 20000, .members = 0});
        std::ostringstream read;
        read << std::ifstream(dir + "/vtwzk.txt", std::ios::binary).rdbuf();
        std::filesystem::remove_all(dir);
        return read.str();
    }();
    return bytes;
}

/// The same library file saved as UTF-8.
const std::string& libraryFileUtf8() {
    static const std::string bytes = cp936::toUtf8(libraryFile());
    return bytes;
}

/// A file of addresses alone, as many bytes as the library file.
const std::string& asciiFile() {
    static const std::string bytes = [] {
        std::string text;
        for (int i = 0; text.size() < libraryFile().size(); ++i)
            text += "http://www.example.com/path/to/page" + std::to_string(i) + ".html\r\n";
        return text;
    }();
    return bytes;
}

void countBytes(benchmark::State& bench, const std::string& bytes) {
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}

/// Times isUtf8File on `bytes`.
void ruleCase(benchmark::State& bench, const std::string& bytes, bool expected) {
    for (auto _ : bench) {
        const bool utf8 = cp936::isUtf8File(bytes);
        benchmark::DoNotOptimize(utf8);
        if (utf8 != expected)
            bench.SkipWithError("the rule decided otherwise");
    }
    countBytes(bench, bytes);
}

void BM_Utf8RuleAscii(benchmark::State& bench) {
    ruleCase(bench, asciiFile(), false);
}
void BM_Utf8RuleUtf8File(benchmark::State& bench) {
    ruleCase(bench, libraryFileUtf8(), true);
}

/// Deciding on and converting a UTF-8 library file, in a copy of its bytes.
void BM_DecodeUtf8File(benchmark::State& bench) {
    std::string copy;
    for (auto _ : bench) {
        copy = libraryFileUtf8();
        benchmark::DoNotOptimize(cp936::decodeUtf8File(copy.data(), copy.size()));
    }
    countBytes(bench, libraryFileUtf8());
}

BENCHMARK(BM_Utf8RuleAscii)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Utf8RuleUtf8File)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeUtf8File)->Unit(benchmark::kMillisecond);

} // namespace
