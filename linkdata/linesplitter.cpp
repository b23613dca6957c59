#include "linesplitter.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

} // namespace

LineSplitter::LineSplitter(char* bytes, std::size_t size)
    : begin_(bytes), pos_(bytes), end_(bytes + size) {
    if (size > 0)
        marks_ =
            marksIn64(begin_) & (size >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << size) - 1);
}

bool LineSplitter::loadNextBlock() {
    const auto size = static_cast<std::size_t>(end_ - begin_);
    block_ += 64;
    if (block_ >= size) {
        block_ = size; // stays past the end
        return false;
    }
    marks_ = marksIn64(begin_ + block_);
    if (size - block_ < 64)
        marks_ &= (std::uint64_t{1} << (size - block_)) - 1;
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

LineSplitter::Line LineSplitter::next() {
    char* start = pos_;
    if (start == end_)
        return {{}, true};
    const char* mark = nextMark();
    const auto upTo = [&](const char* stop) {
        return std::string_view(start, static_cast<std::size_t>(stop - start));
    };
    if (mark == end_) {
        pos_ = end_;
        return {upTo(end_), true};
    }
    if (*mark == '\n') {
        pos_ = const_cast<char*>(mark) + 1;
        return {upTo(mark), true};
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
