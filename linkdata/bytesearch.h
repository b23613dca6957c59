#pragma once

#include "vectorscan.h"

#include <cstddef>
#include <string>

namespace vantorel {

/// Finds the offsets where a needle's bytes stand in a text, in time linear
/// in the text and the needle.
///
/// Method: the packed pair search (Wojciech Muła, "SIMD-friendly algorithms
/// for substring searching", the "generic SIMD" algorithm; the memchr
/// crate's packed pair searcher): two bytes of the needle at their distance
/// apart are tested at 16 or 32 offsets in one vector step
/// (vectorscan::findPair), and only candidates that hold both are compared
/// whole. The two bytes are the needle's rarest by ByteRank, not its first
/// and last, so a keyword that begins like many words ("music777" among
/// "music1" ... "music999") rules out as many candidates as a rare one.
///
/// Worst case: a needle such as "aaab" in a text of "a"s passes the pair test
/// at nearly every offset. The comparisons are therefore counted, and once
/// they exceed 4 per byte passed (plus 2 needle lengths and 256 bytes, so
/// that a few early candidates never count against a short text) the rest
/// is searched by Knuth-Morris-Pratt (or findSubstring, two-way, when the
/// case is not folded), which makes at most 2 comparisons per byte. Up to
/// the switch the comparisons are at most 4n + 2m + 256 and the vector steps
/// n / 16, after it at most 2n + m: linear either way, and a pair test that
/// pays for itself (fewer than 4 comparisons per byte, which is any text
/// but a contrived one) is never given up.
class ByteSearch {
public:
    /// A search for `needle`, which is not empty. With `foldCase`, A-Z in the
    /// text count as a-z, and `needle` holds no A-Z.
    ByteSearch(std::string needle, bool foldCase);

    /// The first offset in [from, to) where the needle stands whole; `to`
    /// when there is none.
    const unsigned char* find(const unsigned char* from, const unsigned char* to) const;

    const std::string& needle() const { return needle_; }
    bool foldsCase() const { return foldCase_; }

    /// Which two bytes of the needle the pair test looks at.
    const vectorscan::BytePair& pair() const { return pair_; }

private:
    const unsigned char* findLinear(const unsigned char* from, const unsigned char* to) const;

    std::string needle_;
    bool foldCase_;
    vectorscan::BytePair pair_;
};

} // namespace vantorel
