#include "linesplitter.h"

#include "vectorscan.h"

#include <bit>
#include <cstring>

namespace vantorel {

namespace {

#if defined(__SSE2__)
/// Bit i is set where byte i of the 16 at `from` is an LF, a CR or a Ctrl-Z.
std::uint64_t marksIn16(const char* from) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\n')),
                                                   _mm_cmpeq_epi8(block, _mm_set1_epi8('\r'))),
                                      _mm_cmpeq_epi8(block, _mm_set1_epi8(LineSplitter::kCtrlZ)));
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
}
#endif

#if defined(VANTOREL_AVX2_SCANS)
/// marksIn64 in two 32-byte steps, for processors with AVX2.
__attribute__((target("avx2"))) std::uint64_t marksIn64Avx2(const char* from) {
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i ctrlZ = _mm256_set1_epi8(LineSplitter::kCtrlZ);
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 32));
    const __m256i lowHits =
        _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(low, lf), _mm256_cmpeq_epi8(low, cr)),
                        _mm256_cmpeq_epi8(low, ctrlZ));
    const __m256i highHits =
        _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(high, lf), _mm256_cmpeq_epi8(high, cr)),
                        _mm256_cmpeq_epi8(high, ctrlZ));
    return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(lowHits))} |
           std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(highHits))} << 32;
}

/// marksOf with AVX2 steps.
__attribute__((target("avx2"))) void marksOfAvx2(const char* from, std::size_t blocks,
                                                 std::uint64_t* words) {
    for (std::size_t i = 0; i < blocks; ++i)
        words[i] = marksIn64Avx2(from + 64 * i);
}
#endif

/// Bit i is set where byte i of the 64 at `from` is an LF, a CR or a Ctrl-Z.
std::uint64_t marksIn64(const char* from) {
#if defined(__SSE2__)
    return marksIn16(from) | marksIn16(from + 16) << 16 | marksIn16(from + 32) << 32 |
           marksIn16(from + 48) << 48;
#else
    std::uint64_t marks = 0;
    for (unsigned i = 0; i < 64; ++i)
        if (from[i] == '\n' || from[i] == '\r' || from[i] == LineSplitter::kCtrlZ)
            marks |= std::uint64_t{1} << i;
    return marks;
#endif
}

/// Word i of `words` gets the marks of the 64 bytes from `from` + 64 i,
/// for `blocks` blocks.
void marksOf(const char* from, std::size_t blocks, std::uint64_t* words) {
#if defined(VANTOREL_AVX2_SCANS)
    if (vectorscan::useAvx2())
        return marksOfAvx2(from, blocks, words);
#endif
    for (std::size_t i = 0; i < blocks; ++i)
        words[i] = marksIn64(from + 64 * i);
}

} // namespace

LineSplitter::LineSplitter(char* bytes, std::size_t size)
    : begin_(bytes), pos_(bytes), end_(bytes + size) {
    if (findMarks())
        marks_ = words_[0];
}

bool LineSplitter::findMarks() {
    // Called with block_ at the first block whose marks are not found yet.
    const auto size = static_cast<std::size_t>(end_ - begin_);
    if (block_ >= size) {
        block_ = size; // stays past the end
        word_ = filled_ = 0;
        return false;
    }
    const std::size_t blocks = std::min(kBlocksAtOnce, (size - block_ + 63) / 64);
    marksOf(begin_ + block_, blocks, words_);
    const std::size_t lastBytes = size - block_ - 64 * (blocks - 1); // 1..64
    if (lastBytes < 64)
        words_[blocks - 1] &= (std::uint64_t{1} << lastBytes) - 1;
    word_ = 0;
    filled_ = blocks;
    return true;
}

void LineSplitter::passLineEnd() {
    for (;;) {
        const char* mark = nextMark();
        if (mark == end_) {
            pos_ = end_;
            return;
        }
        if (*mark == '\n') {
            pos_ = const_cast<char*>(mark) + 1;
            return;
        }
    }
}

LineSplitter::Line LineSplitter::lineEndingAt(char* start, const char* mark) {
    // The line does not end at an LF: at the end of the bytes, a CR or a Ctrl-Z.
    const auto upTo = [&](const char* stop) {
        return std::string_view(start, static_cast<std::size_t>(stop - start));
    };
    if (mark == end_) {
        pos_ = end_;
        return {upTo(end_), true};
    }
    if (*mark == '\r') {
        if (mark + 1 != end_ && mark[1] == '\n') {
            nextMark(); // that LF
            pos_ = const_cast<char*>(mark) + 2;
            return {upTo(mark), true};
        }
        return compacted(start, const_cast<char*>(mark));
    }
    passLineEnd(); // a Ctrl-Z ends the text
    return {upTo(mark), true};
}

LineSplitter::Line LineSplitter::compacted(char* start, char* cr) {
    // The text so far ends at `cr`; each piece up to the next mark moves
    // down over the carriage returns dropped before it.
    char* text = cr;
    const char* from = cr + 1;
    for (;;) {
        const char* mark = nextMark();
        const auto piece = static_cast<std::size_t>(mark - from);
        std::memmove(text, from, piece);
        text += piece;
        const auto line = [&] {
            return Line{{start, static_cast<std::size_t>(text - start)}, false};
        };
        if (mark == end_) {
            pos_ = end_;
            return line();
        }
        if (*mark == '\n') {
            pos_ = const_cast<char*>(mark) + 1;
            return line();
        }
        if (*mark == '\r') {
            if (mark + 1 != end_ && mark[1] == '\n') {
                nextMark();
                pos_ = const_cast<char*>(mark) + 2;
                return line();
            }
            from = mark + 1;
            continue;
        }
        passLineEnd();
        return line();
    }
}

} // namespace vantorel
