#pragma once

// What the fuzz targets share: a failing check, and a plain model of the data
// file format to hold the reader against. The model is written to be short
// and plainly right, not fast; it shares no code with linkdata/.

#include "codepage/utf8file.h"
#include "linkdata/linkstate.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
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

/// Stops the run when a rule of the tables' memory is broken
/// (LinkTable::checkInvariants): after every load, set and search.
inline void checkTables(const LinkState& state) {
    for (const LinkTable* table :
         {&state.HomeTable, &state.CatalogTable, &state.LibraryTable, &state.ResultTable}) {
        try {
            table->checkInvariants();
        } catch (const std::logic_error& error) {
            check(false, error.what());
        }
    }
}

/// The UTF-8 form of the code point `cp`.
inline std::string utf8Of(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

/// The UTF-16 form of the code point `cp`, two or four bytes in the given order.
inline std::string utf16Of(char32_t cp, bool bigEndian) {
    std::string out;
    const auto put = [&](char32_t unit) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    };
    if (cp < 0x10000) {
        put(cp);
    } else {
        put(0xD800 + ((cp - 0x10000) >> 10));
        put(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
    return out;
}

/// The code points of strictly valid UTF-8 (no overlong forms, surrogates or
/// values past U+10FFFF), or nothing for any other bytes.
inline std::optional<std::vector<char32_t>> decodeUtf8(std::string_view text) {
    std::vector<char32_t> cps;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80   ? 1
                                   : lead < 0xC0 ? 0
                                   : lead < 0xE0 ? 2
                                   : lead < 0xF0 ? 3
                                   : lead < 0xF8 ? 4
                                                 : 0;
        if (length == 0 || i + length > text.size())
            return std::nullopt;
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            cp = cp << 6 | (next & 0x3F);
        }
        if (utf8Of(cp).size() != length || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return std::nullopt;
        cps.push_back(cp);
        i += length;
    }
    return cps;
}

/// The bytes the reader splits a data file into lines from: the file
/// converted to code page 936 when the UTF-16 or the UTF-8 rule takes it,
/// else the file as it stands. utf8file_fuzz holds the rules and the
/// conversions against a model of their own; the other targets model what
/// follows them.
inline std::string readAs(std::string file) {
    file.resize(cp936::decodeUnicodeFile(file.data(), file.size()));
    return file;
}

/// The lines of a data file. A line ends at LF; CR bytes belong to no line.
/// A Ctrl-Z as the first byte of a line ends the text; anywhere else it ends
/// that line's text, and the rest of the line is skipped.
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
