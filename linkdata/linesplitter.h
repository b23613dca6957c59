#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vantorel {

/// Splits a data file's bytes, held whole, into lines.
///
/// A line ends at LF or CR LF; a carriage return is never part of a line's
/// text (a lone one is dropped). A Ctrl-Z byte ends the text: where a line
/// would begin it is the end of the file, inside a line it ends that line's
/// text and the rest of the line is skipped. Lines have no length limit
/// and no byte-order mark or code page is interpreted.
///
/// Method: one pass over the bytes, 64 at a time, sets a bit for every LF,
/// CR and Ctrl-Z in a newline bitmap (vectorscan::findLineMarks, in vector
/// steps of 16 or 32 bytes), for 64 blocks of 64 bytes in one tight loop
/// ahead of the lines; a line is the run up to the next set bit, so a line
/// costs a few instructions whatever its length, and a line that ends at an
/// LF or a CR LF is handed out inline. A line is handed out where it lies, a
/// view into the bytes; one that holds a lone CR is first compacted in place
/// (its text moves to the front of its own bytes), so a text is always one
/// contiguous run. Bytes past the end are loaded but never used: the 64
/// bytes after the last one must be readable.
///
/// The wider steps and the inline LF and CR LF cases each take fewer
/// instructions per file; the figures are in docs/decisions.md.
class LineSplitter {
public:
    /// Splits `bytes`, which it may rewrite line by line as it goes.
    LineSplitter(char* bytes, std::size_t size);

    /// True when no byte is left or the next byte is a Ctrl-Z.
    bool atEnd() const { return pos_ == end_ || *pos_ == kCtrlZ; }

    struct Line {
        std::string_view text;
        bool asRead; ///< the text stands in the bytes as they were given
    };

    /// The next line; past the end, empty lines.
    Line next() {
        // Inline for the usual lines, which end at an LF or a CR LF.
        char* start = pos_;
        if (start != end_) {
            const char* mark = nextMark();
            if (mark != end_ && *mark == '\n') {
                pos_ = const_cast<char*>(mark) + 1;
                return {{start, static_cast<std::size_t>(mark - start)}, true};
            }
            if (end_ - mark >= 2 && *mark == '\r' && mark[1] == '\n') {
                nextMark(); // that LF
                pos_ = const_cast<char*>(mark) + 2;
                return {{start, static_cast<std::size_t>(mark - start)}, true};
            }
            return lineEndingAt(start, mark);
        }
        return {{}, true};
    }

    static constexpr char kCtrlZ = 0x1A;

private:
    /// Blocks of 64 bytes whose newline bitmap is built in one go.
    static constexpr std::size_t kBlocksAtOnce = 64;

    /// The next LF, CR or Ctrl-Z not handed out yet, or end_.
    const char* nextMark() {
        while (marks_ == 0)
            if (!nextBlock())
                return end_;
        const char* mark = begin_ + block_ + std::countr_zero(marks_);
        marks_ &= marks_ - 1;
        return mark;
    }
    /// Moves on to the next block's bitmap word; false past the last block.
    bool nextBlock() {
        block_ += 64;
        if (++word_ >= filled_ && !findMarks())
            return false;
        marks_ = words_[word_];
        return true;
    }
    bool findMarks();
    Line lineEndingAt(char* start, const char* mark);
    void passLineEnd();
    Line compacted(char* start, char* cr);

    char* begin_;
    char* pos_; ///< where the next line begins
    char* end_;
    std::size_t block_ = 0;              ///< offset of the 64 bytes whose bitmap word is marks_
    std::uint64_t marks_ = 0;            ///< bits of that word not handed out yet
    std::uint64_t words_[kBlocksAtOnce]; ///< the bitmap of blocks from block_ - 64 * word_ on
    std::size_t word_ = 0;               ///< the word of block_
    std::size_t filled_ = 0;             ///< words found
};

} // namespace vantorel
