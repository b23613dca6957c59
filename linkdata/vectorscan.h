#pragma once

#include <cstddef>
#include <cstdint>

// The two byte loops that every search runs over whole files: the pair test
// of a keyword's search and the newline bitmap of the splitter. Each is written
// once, in vectorloops.inc, over a vector width, and compiled for 16-byte
// SSE2 steps (every x86-64 processor) and for 32-byte AVX2 steps, which are
// taken where the processor has AVX2.
namespace vantorel::vectorscan {

/// Two bytes of a needle to test together: a candidate p holds the pair when
/// (p[offset1] | mask1) == byte1 and (p[offset2] | mask2) == byte2. A mask
/// of 0x20 on a byte a-z finds that letter in either case.
struct BytePair {
    std::size_t offset1 = 0;
    std::size_t offset2 = 0;
    unsigned char byte1 = 0;
    unsigned char mask1 = 0;
    unsigned char byte2 = 0;
    unsigned char mask2 = 0;
};

/// The first candidate p in [from, to) that holds `pair`; `to` when there is
/// none. The bytes up to to - 1 + max(offset1, offset2) must be readable.
const unsigned char* findPair(const unsigned char* from, const unsigned char* to,
                              const BytePair& pair);

/// The newline bitmap: word i of `words` gets, for the 64 bytes at
/// `from` + 64 i, bit j set where byte j is an LF, a CR or a Ctrl-Z, for
/// `blocks` blocks: all those bytes must be readable.
void findLineMarks(const char* from, std::size_t blocks, std::uint64_t* words);

/// The width in bytes of the steps the loops take now: 32 with AVX2, else 16.
std::size_t width();

/// Turns the 32-byte steps off (or on again, where the processor has AVX2),
/// so that tests and benchmarks run both widths on one machine.
void setAvx2(bool on);

} // namespace vantorel::vectorscan
