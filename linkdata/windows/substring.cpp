// findSubstring on Windows, whose C library has no memmem.
//
// Method: the two-way algorithm (Crochemore and Perrin, "Two-way string
// matching", J. ACM 38(3), 1991), as glibc's memmem uses it: the needle is
// cut at a critical position found from its two maximal suffixes, the right
// part is compared left to right and the left part right to left, and a
// periodic needle remembers what the last shift kept matched. At most 2n
// comparisons, constant space. (std::boyer_moore_searcher is no stand-in:
// libstdc++ builds its tables in time quadratic in the needle.)

#include "linkdata/substring.h"

#include <algorithm>
#include <cstring>

namespace vantorel {

namespace {

using Index = std::ptrdiff_t;

/// The start of the maximal suffix of `x` (less one) under the byte order,
/// or under its reverse when `reversed`, and that suffix's period.
Index maximalSuffix(const unsigned char* x, Index m, bool reversed, Index& period) {
    Index start = -1;
    Index j = 0;
    Index k = 1;
    period = 1;
    while (j + k < m) {
        const unsigned char a = x[j + k];
        const unsigned char b = x[start + k];
        if (reversed ? a > b : a < b) {
            j += k;
            k = 1;
            period = j - start;
        } else if (a == b) {
            if (k != period) {
                ++k;
            } else {
                j += period;
                k = 1;
            }
        } else {
            start = j;
            j = start + 1;
            k = period = 1;
        }
    }
    return start;
}

} // namespace

const void* findSubstring(const void* text, std::size_t size, const void* needle,
                          std::size_t needleSize) {
    const auto* y = static_cast<const unsigned char*>(text);
    const auto* x = static_cast<const unsigned char*>(needle);
    const auto n = static_cast<Index>(size);
    const auto m = static_cast<Index>(needleSize);
    if (m > n)
        return nullptr;
    if (m == 1)
        return std::memchr(text, x[0], size);

    // The critical position: the later of the two maximal suffixes.
    Index period = 0;
    Index reversedPeriod = 0;
    const Index forward = maximalSuffix(x, m, false, period);
    const Index backward = maximalSuffix(x, m, true, reversedPeriod);
    const Index cut = std::max(forward, backward); // the left part is x[0..cut]
    if (backward > forward)
        period = reversedPeriod;

    if (std::memcmp(x, x + period, static_cast<std::size_t>(cut + 1)) == 0) {
        // A periodic needle: after a shift by the period, what matched of the
        // right part (up to `memory`) matches again.
        Index memory = -1;
        for (Index j = 0; j <= n - m;) {
            Index i = std::max(cut, memory) + 1;
            while (i < m && x[i] == y[i + j])
                ++i;
            if (i < m) {
                j += i - cut;
                memory = -1;
                continue;
            }
            i = cut;
            while (i > memory && x[i] == y[i + j])
                --i;
            if (i <= memory)
                return y + j;
            j += period;
            memory = m - period - 1;
        }
        return nullptr;
    }
    // Otherwise no shift needs a memory: one past the longer part is safe.
    const Index shift = std::max(cut + 1, m - cut - 1) + 1;
    for (Index j = 0; j <= n - m;) {
        Index i = cut + 1;
        while (i < m && x[i] == y[i + j])
            ++i;
        if (i < m) {
            j += i - cut;
            continue;
        }
        i = cut;
        while (i >= 0 && x[i] == y[i + j])
            --i;
        if (i < 0)
            return y + j;
        j += shift;
    }
    return nullptr;
}

} // namespace vantorel
