#include "linesplitter.h"

#include "vectorscan.h"

#include <bit>
#include <cstring>

namespace vantorel {

LineSplitter::LineSplitter(char* bytes, std::size_t size)
    : begin_(bytes), pos_(bytes), end_(bytes + size) {
    if (findMarks())
        marks_ = words_[0];
}

bool LineSplitter::findMarks() {
    // Called with block_ at the first block whose bitmap is not built yet.
    const auto size = static_cast<std::size_t>(end_ - begin_);
    if (block_ >= size) {
        block_ = size; // stays past the end
        word_ = filled_ = 0;
        return false;
    }
    const std::size_t blocks = std::min(kBlocksAtOnce, (size - block_ + 63) / 64);
    vectorscan::findLineMarks(begin_ + block_, blocks, words_);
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
    // The line does not end at an LF or a CR LF (next() hands those out): at
    // the end of the bytes, a lone CR or a Ctrl-Z.
    const auto upTo = [&](const char* stop) {
        return std::string_view(start, static_cast<std::size_t>(stop - start));
    };
    if (mark == end_) {
        pos_ = end_;
        return {upTo(end_), true};
    }
    if (*mark == '\r')
        return compacted(start, const_cast<char*>(mark));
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
