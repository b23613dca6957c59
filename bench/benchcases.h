#pragma once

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
    std::vector<std::string> programs; ///< search, micro, window
    std::string first;                 ///< code page 936 bytes, escapes decoded
    std::string second;

    std::string id() const { return library + "/" + name; }
    bool runsIn(std::string_view program) const;
};

/// Every row of bench/cases.txt. Throws std::runtime_error when the table
/// cannot be read or a row is malformed.
std::vector<BenchCase> readCases();

/// The cases of `library` that `program` runs.
std::vector<BenchCase> casesOf(std::string_view library, std::string_view program);

} // namespace vantorel::bench
