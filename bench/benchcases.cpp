#include "benchcases.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vantorel::bench {

namespace {

/// `text` with each \xHH replaced by the byte it names.
std::string unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\\x") == 0 && i + 4 <= text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
            continue;
        }
        out += text[i];
    }
    return out;
}

} // namespace

bool BenchCase::runsIn(std::string_view program) const {
    return std::find(programs.begin(), programs.end(), program) != programs.end();
}

std::vector<BenchCase> readCases() {
    std::ifstream table(VANTOREL_BENCH_CASES);
    if (!table)
        throw std::runtime_error("cannot read " VANTOREL_BENCH_CASES);
    std::vector<BenchCase> cases;
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        BenchCase row;
        std::string programs;
        fields >> row.name >> row.library >> row.count >> programs >> row.first >> row.second;
        if (!fields && !fields.eof())
            throw std::runtime_error("malformed case: " + line);
        if (row.first.empty())
            throw std::runtime_error("a case without keywords: " + line);
        std::istringstream names(programs);
        for (std::string name; std::getline(names, name, ',');)
            row.programs.push_back(name);
        row.first = unescaped(row.first);
        row.second = unescaped(row.second);
        cases.push_back(row);
    }
    return cases;
}

std::vector<BenchCase> casesOf(std::string_view library, std::string_view program) {
    std::vector<BenchCase> cases = readCases();
    std::erase_if(cases, [&](const BenchCase& row) {
        return row.library != library || !row.runsIn(program);
    });
    return cases;
}

} // namespace vantorel::bench
