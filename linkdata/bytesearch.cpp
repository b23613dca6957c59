#include "bytesearch.h"

#include "byterank.h"
#include "substring.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace vantorel {

namespace {

constexpr unsigned char foldAscii(unsigned char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte | 0x20) : byte;
}

/// The offset of the rarest byte of `needle` other than at `other` (no
/// offset is excluded when `other` is past the end). Of equally rare bytes
/// the last is taken: a needle's start is what it most often shares with
/// other words.
std::size_t rarestByte(const std::string& needle, bool foldCase, std::size_t other) {
    std::size_t best = needle.size();
    for (std::size_t i = needle.size(); i-- > 0;) {
        if (i == other)
            continue;
        if (best == needle.size() ||
            ByteRank(static_cast<unsigned char>(needle[i]), foldCase) <
                ByteRank(static_cast<unsigned char>(needle[best]), foldCase))
            best = i;
    }
    return best;
}

} // namespace

ByteSearch::ByteSearch(std::string needle, bool foldCase)
    : needle_(std::move(needle)), foldCase_(foldCase) {
    // A needle of one byte tests that byte twice.
    const std::size_t rarest = rarestByte(needle_, foldCase_, needle_.size());
    std::size_t next = rarestByte(needle_, foldCase_, rarest);
    if (next == needle_.size())
        next = rarest;
    // The nearer offset first, so that the pair reads as the needle does.
    pair_.offset1 = std::min(rarest, next);
    pair_.offset2 = std::max(rarest, next);
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(needle_[i]); };
    const auto maskOf = [&](unsigned char byte) -> unsigned char {
        return foldCase_ && byte >= 'a' && byte <= 'z' ? 0x20 : 0;
    };
    pair_.byte1 = byteAt(pair_.offset1);
    pair_.mask1 = maskOf(pair_.byte1);
    pair_.byte2 = byteAt(pair_.offset2);
    pair_.mask2 = maskOf(pair_.byte2);
}

const unsigned char* ByteSearch::find(const unsigned char* from, const unsigned char* to) const {
    const std::size_t size = needle_.size();
    if (static_cast<std::size_t>(to - from) < size)
        return to;
    const auto* wanted = reinterpret_cast<const unsigned char*>(needle_.data());
    const unsigned char* const lastStart = to - size;
    const unsigned char* const start = from;
    std::size_t compared = 0; // bytes compared at candidates that hold the pair
    for (;; ++from) {
        from = vectorscan::findPair(from, lastStart + 1, pair_);
        if (from > lastStart)
            return to;
        if (!foldCase_) {
            if (std::memcmp(from, wanted, size) == 0)
                return from;
            compared += size; // memcmp may have looked at all of them
        } else {
            std::size_t i = 0;
            while (i < size && foldAscii(from[i]) == wanted[i])
                ++i;
            if (i == size)
                return from;
            compared += i + 1;
        }
        if (compared > 4 * static_cast<std::size_t>(from - start) + 2 * size + 256)
            return findLinear(from + 1, to);
    }
}

const unsigned char* ByteSearch::findLinear(const unsigned char* from,
                                            const unsigned char* to) const {
    const std::size_t size = needle_.size();
    if (!foldCase_) {
        const void* found =
            findSubstring(from, static_cast<std::size_t>(to - from), needle_.data(), size);
        return found ? static_cast<const unsigned char*>(found) : to;
    }
    // Knuth-Morris-Pratt with A-Z read as a-z.
    const auto* wanted = reinterpret_cast<const unsigned char*>(needle_.data());
    std::vector<std::size_t> fallback(size + 1, 0); // longest proper border of wanted[0..i)
    for (std::size_t i = 1, border = 0; i < size; ++i) {
        while (border > 0 && wanted[i] != wanted[border])
            border = fallback[border];
        if (wanted[i] == wanted[border])
            ++border;
        fallback[i + 1] = border;
    }
    for (std::size_t matched = 0; from < to; ++from) {
        const unsigned char byte = foldAscii(*from);
        while (matched > 0 && byte != wanted[matched])
            matched = fallback[matched];
        if (byte == wanted[matched] && ++matched == size)
            return from + 1 - size;
    }
    return to;
}

} // namespace vantorel
