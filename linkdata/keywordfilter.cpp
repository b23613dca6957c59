#include "keywordfilter.h"

#include "substring.h"

#include "codepage/cp936.h"

#include <cstring>

namespace vantorel {

namespace {

const unsigned char* bytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

constexpr bool isAsciiLower(unsigned char byte) {
    return byte >= 'a' && byte <= 'z';
}

constexpr bool isLead(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

bool isAscii(std::string_view text) {
    for (const char byte : text)
        if (static_cast<unsigned char>(byte) >= 0x80)
            return false;
    return true;
}

/// True when the byte at `at` is an A-Z that is the second byte of a
/// double-byte character, as lower-casing parses [begin, ...): so when an odd
/// number of bytes 0x81-0xFE stands right before it (the byte before those
/// ends a character, whatever it is).
bool isSecondByteCapital(const unsigned char* begin, const unsigned char* at) {
    if (*at < 'A' || *at > 'Z')
        return false;
    std::size_t leads = 0;
    for (const unsigned char* before = at; before != begin && isLead(before[-1]); --before)
        ++leads;
    return leads % 2 == 1;
}

/// True when lower-casing the title [begin, end) may change a byte of the
/// range [from, to) inside it: when a character that overlaps the range is
/// an A-Z or begins with a lead byte of double-byte lower-case forms. The
/// characters are found as isSecondByteCapital finds them.
bool lowerCasingMayChange(const unsigned char* begin, const unsigned char* end,
                          const unsigned char* from, const unsigned char* to) {
    std::size_t leads = 0;
    for (const unsigned char* before = from; before != begin && isLead(before[-1]); --before)
        ++leads;
    for (const unsigned char* at = leads % 2 == 1 ? from - 1 : from; at < to;) {
        if (isLead(*at) && at + 1 < end) {
            if (cp936::hasLowerForms(*at))
                return true;
            at += 2;
        } else {
            if (*at >= 'A' && *at <= 'Z')
                return true;
            ++at;
        }
    }
    return false;
}

} // namespace

KeywordFilter::KeywordFilter(std::string_view keyword) : lowered_(cp936::lowerCase(keyword)) {
    if (lowered_.empty())
        return;
    if (isAscii(lowered_)) {
        ascii_ = true;
        needle_.emplace(lowered_, true);
        return;
    }
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(lowered_[i]); };
    const auto pinned = [&](std::size_t i) {
        return i == 0 ? !cp936::isLoweredByte(byteAt(0))
                      : !cp936::hasLowerForms(byteAt(i - 1)) && !isAsciiLower(byteAt(i));
    };
    std::size_t bestStart = 0;
    std::size_t bestSize = 0;
    std::size_t runStart = 0;
    for (std::size_t i = 0; i <= lowered_.size(); ++i) {
        if (i < lowered_.size() && pinned(i))
            continue;
        if (i - runStart > bestSize) {
            bestStart = runStart;
            bestSize = i - runStart;
        }
        runStart = i + 1;
    }
    if (bestSize > 0) {
        needle_.emplace(lowered_.substr(bestStart, bestSize), false);
        needleOffset_ = bestStart;
    }
}

bool KeywordFilter::matches(std::string_view title, std::string& scratch) const {
    if (!needle_)
        return matchesAt(title, 0, scratch);
    const unsigned char* end = bytesOf(title) + title.size();
    return matchesAt(title,
                     static_cast<std::size_t>(needle_->find(bytesOf(title), end) - bytesOf(title)),
                     scratch);
}

bool KeywordFilter::matchesAt(std::string_view title, std::size_t offset,
                              std::string& scratch) const {
    if (matchesNothing())
        return false;
    if (needle_) {
        if (offset > title.size() || title.size() - offset < needle_->needle().size())
            return false; // no title without the needle matches
        if (ascii_)
            return matchesAsciiAt(title, offset);
        if (standsAround(title, offset))
            return true;
    }
    cp936::lowerCaseInto(title, scratch);
    return findSubstring(scratch.data(), scratch.size(), lowered_.data(), lowered_.size()) !=
           nullptr;
}

bool KeywordFilter::matchesAsciiAt(std::string_view title, std::size_t offset) const {
    // Lower-casing turns a byte below 0x80 into a-z only when it is an A-Z
    // on its own, never the second byte of a double-byte character; such a
    // byte can only be the first of a candidate (the byte before it is a
    // lead byte, above 0x7F), so a candidate counts unless its first byte is
    // an A-Z second byte. Then the next candidate is looked at.
    const unsigned char* begin = bytesOf(title);
    const unsigned char* end = begin + title.size();
    for (const unsigned char* at = begin + offset; at != end; at = needle_->find(at + 1, end))
        if (!isSecondByteCapital(begin, at))
            return true;
    return false;
}

bool KeywordFilter::standsAround(std::string_view title, std::size_t offset) const {
    // The whole lower-cased keyword stands in the raw title around the needle
    // at `offset`, and lower-casing the title leaves those bytes as they are.
    if (offset < needleOffset_)
        return false;
    const std::size_t start = offset - needleOffset_;
    const unsigned char* begin = bytesOf(title);
    return title.size() - start >= lowered_.size() &&
           std::memcmp(begin + start, lowered_.data(), lowered_.size()) == 0 &&
           !lowerCasingMayChange(begin, begin + title.size(), begin + start,
                                 begin + start + lowered_.size());
}

} // namespace vantorel
