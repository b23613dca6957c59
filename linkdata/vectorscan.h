#pragma once

// The vector instructions the scans use: SSE2 always on x86-64, AVX2 in
// functions marked for it, called only where useAvx2().
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#define VANTOREL_AVX2_SCANS 1
#include <immintrin.h>
#endif

namespace vantorel::vectorscan {

namespace detail {
extern bool avx2; ///< see useAvx2
} // namespace detail

/// True when the byte scans of the reader and the search take 32-byte AVX2
/// steps: the processor has AVX2 and no one turned them off. Otherwise they
/// take 16-byte SSE2 steps (every x86-64 processor has SSE2).
inline bool useAvx2() {
    return detail::avx2;
}

/// Turns the AVX2 scans off (or on again, where the processor has AVX2), so
/// that tests run both kinds of scans on one machine.
void setAvx2(bool on);

} // namespace vantorel::vectorscan
