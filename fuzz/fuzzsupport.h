#pragma once

// What the fuzz targets share: a failing check, and a plain model of the data
// file format to hold the reader against. The model is written to be short
// and plainly right, not fast; it shares no code with linkdata/.

#include "linkdata/linkrecord.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel::fuzz {

/// Stops the run with a message when `holds` is false; libFuzzer keeps the input.
inline void check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

/// The lines of a data file. A line ends at LF; CR bytes belong to no line.
/// A Ctrl-Z as the first byte of a line ends the text; anywhere else it ends
/// that line's text, and the rest of the line is passed over.
inline std::vector<std::string> modelLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < bytes.size() && bytes[pos] != '\x1A') {
        std::string text;
        bool textEnded = false;
        for (; pos < bytes.size() && bytes[pos] != '\n'; ++pos) {
            if (bytes[pos] == '\x1A')
                textEnded = true;
            else if (!textEnded && bytes[pos] != '\r')
                text += bytes[pos];
        }
        ++pos; // the LF, or past the end
        lines.push_back(text);
    }
    return lines;
}

struct ModelRecord {
    std::string title;
    std::string address;
    bool operator==(const ModelRecord&) const = default;
};

/// The complete records of a link list file: the lines that are neither empty
/// nor begin with '-', taken two by two; an odd one at the end is no record.
inline std::vector<ModelRecord> modelRecords(std::string_view bytes) {
    std::vector<std::string> texts;
    for (const std::string& line : modelLines(bytes))
        if (!line.empty() && line.front() != '-')
            texts.push_back(line);
    std::vector<ModelRecord> records;
    for (std::size_t i = 0; i + 1 < texts.size(); i += 2)
        records.push_back({texts[i], texts[i + 1]});
    return records;
}

/// True when a stored title or address is one that a link list can yield.
inline bool isSoundText(std::string_view text) {
    return !text.empty() && text.front() != '-' &&
           text.find_first_of("\r\n\x1A") == std::string::npos;
}

/// Checks that `table` holds `records[0..count)` from entry `first` on, each a sound record.
inline void checkStored(const LinkTable& table, std::int32_t first,
                        const std::vector<ModelRecord>& records, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const LinkRecord& stored = table[first + static_cast<std::int32_t>(i)];
        check(isSoundText(stored.Title) && isSoundText(stored.Address),
              "a stored title or address is empty, begins with '-' or holds a line end");
        check(stored.Title == records[i].title && stored.Address == records[i].address,
              "a stored record differs from the model's");
    }
}

} // namespace vantorel::fuzz
