#pragma once

#include "bytesearch.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vantorel {

/// Whether a title's lower-case form (cp936::lowerCase) holds a keyword's
/// lower-case form, answered mostly on the raw title, without lower-casing it.
///
/// The rule: every title that matches holds certain bytes as they are, the
/// needle. For a keyword of bytes below 0x80 the needle is the whole
/// lower-cased keyword, found with A-Z read as a-z; in a title the needle
/// then matches unless its first byte is an A-Z that is the second byte of
/// a double-byte character (lower-casing leaves those alone). For any other
/// keyword the needle is the longest run of bytes that lower-casing cannot
/// have written: a byte after a byte that begins no double-byte lower-case
/// form, other than a-z, and a first byte that lower-casing never writes.
/// There, a candidate where the whole lower-cased keyword stands around the
/// needle and lower-casing changes none of its bytes matches; anything else
/// is settled by lower-casing the title. An empty keyword matches nothing.
class KeywordFilter {
public:
    explicit KeywordFilter(std::string_view keyword);

    /// True when the lower-cased `title` holds the lower-cased keyword.
    /// `scratch` takes the lower-cased title where one is needed.
    bool matches(std::string_view title, std::string& scratch) const;

    /// matches, for a title where the needle first stands at `offset`
    /// (found with needle().find): past title.size() - needle size when it
    /// stands nowhere in the title. Without a needle `offset` is not used.
    bool matchesAt(std::string_view title, std::size_t offset, std::string& scratch) const;

    /// The search for the needle; empty when the filter has none (an empty
    /// keyword, or one whose every byte lower-casing may have written).
    const std::optional<ByteSearch>& needle() const { return needle_; }

    /// True for an empty keyword: no title matches.
    bool matchesNothing() const { return lowered_.empty(); }

private:
    bool matchesAsciiAt(std::string_view title, std::size_t offset) const;
    bool standsAround(std::string_view title, std::size_t offset) const;

    std::string lowered_; // the whole lower-cased keyword
    std::optional<ByteSearch> needle_;
    std::size_t needleOffset_ = 0; // where the needle stands in lowered_
    bool ascii_ = false;           // needle_ is the whole keyword, bytes below 0x80 only
};

} // namespace vantorel
