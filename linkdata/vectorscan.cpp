// The vector loops of vectorloops.inc, compiled once per width, and the
// choice between the widths.
//
// Why this form: the two loops are a handful of compares, ors and a movemask
// each. GCC's vector extensions (also understood by Clang) write them once
// for any width; only turning lanes into bits (movemask) is per width, a
// line each. The 32-byte copy must be compiled for AVX2 while
// the program as a whole is not, so the loops are included a second time
// under a target pragma, the way portable SIMD libraries compile one source
// for several targets; a template could not carry the target. A library
// such as Highway would do the same at the cost of a dependency for two loops.

#include "vectorscan.h"

#if defined(__x86_64__) && defined(__GNUC__)
#define VANTOREL_WIDE_STEPS 1
#endif
#if defined(__SSE2__) || defined(VANTOREL_WIDE_STEPS)
#include <immintrin.h>
#endif

namespace vantorel::vectorscan {

namespace {

namespace narrow {
constexpr std::size_t kWidth = 16;
using Lanes = signed char __attribute__((vector_size(kWidth)));
inline std::uint32_t laneBits(Lanes lanes) {
#if defined(__SSE2__)
    return static_cast<std::uint32_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(lanes)));
#else
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < kWidth; ++i)
        bits |= static_cast<std::uint32_t>(lanes[i] < 0) << i;
    return bits;
#endif
}

#include "vectorloops.inc"
} // namespace narrow

#if defined(VANTOREL_WIDE_STEPS)
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace wide {
constexpr std::size_t kWidth = 32;
using Lanes = signed char __attribute__((vector_size(kWidth)));
inline std::uint32_t laneBits(Lanes lanes) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(reinterpret_cast<__m256i>(lanes)));
}

#include "vectorloops.inc"
} // namespace wide
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

bool processorHasAvx2() {
#if defined(VANTOREL_WIDE_STEPS)
    __builtin_cpu_init(); // this may run before the constructors that would call it
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

bool wideSteps = processorHasAvx2();

/// findPair one byte at a time, for what is left after the vector steps.
const unsigned char* findPairBytes(const unsigned char* from, const unsigned char* to,
                                   const BytePair& pair) {
    for (; from < to; ++from)
        if ((from[pair.offset1] | pair.mask1) == pair.byte1 &&
            (from[pair.offset2] | pair.mask2) == pair.byte2)
            return from;
    return to;
}

} // namespace

const unsigned char* findPair(const unsigned char* from, const unsigned char* to,
                              const BytePair& pair) {
    // The wide steps leave fewer than 32 offsets, which the narrow steps and
    // then single bytes take.
#if defined(VANTOREL_WIDE_STEPS)
    if (wideSteps)
        if (const unsigned char* found = wide::findPairSteps(from, to, pair))
            return found;
#endif
    if (const unsigned char* found = narrow::findPairSteps(from, to, pair))
        return found;
    return findPairBytes(from, to, pair);
}

void findLineMarks(const char* from, std::size_t blocks, std::uint64_t* words) {
#if defined(VANTOREL_WIDE_STEPS)
    if (wideSteps)
        return wide::findLineMarks(from, blocks, words);
#endif
    narrow::findLineMarks(from, blocks, words);
}

std::size_t width() {
#if defined(VANTOREL_WIDE_STEPS)
    if (wideSteps)
        return wide::kWidth;
#endif
    return narrow::kWidth;
}

void setAvx2(bool on) {
    wideSteps = on && processorHasAvx2();
}

} // namespace vantorel::vectorscan
