#pragma once

#include "linkdata/linkstate.h"

#include <string>
#include <utility>
#include <vector>

namespace vantorel::test {

/// Records as (title, address) pairs.
using Records = std::vector<std::pair<std::string, std::string>>;
using Titles = std::vector<std::string>;

/// Records 1..count of `table`.
inline Records recordsOf(const LinkTable& table, int count) {
    Records records;
    for (int i = 1; i <= count; ++i)
        records.emplace_back(table[i].Title, table[i].Address);
    return records;
}

/// The titles of records 1..count of `table`.
inline Titles titlesOf(const LinkTable& table, int count) {
    Titles titles;
    for (int i = 1; i <= count; ++i)
        titles.push_back(table[i].Title.str());
    return titles;
}

} // namespace vantorel::test
