#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vantorel {

/// Reads a data file line by line, as bytes.
///
/// A line ends at LF or CR LF; a carriage return is never part of a line's
/// text (a lone one is dropped). A Ctrl-Z byte ends the text: where a line
/// would begin it is the end of the file, inside a line it ends that line's
/// text and the rest of the line is passed over. Lines have no length limit
/// and no code page is interpreted, with one exception: a file that
/// cp936::isUtf8File takes as UTF-8 is converted to code page 936 first, a
/// byte-order mark at its start dropped (codepage/utf8file.h). Any other file
/// is read as its bytes stand, a byte-order mark included.
///
/// Opening or reading failures throw InOutError.
class TextFile {
public:
    /// Opens `path` for reading.
    explicit TextFile(const std::string& path);
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    /// True when no byte is left or the next byte is a Ctrl-Z.
    bool atEnd();

    /// Replaces `line` with the next line's text; at the end it becomes empty.
    void readLine(std::string& line);

    /// The next line's text, as readLine gives it, without copying it where
    /// it can: the view is valid until the next call of readLineView,
    /// readLine, atEnd or close.
    std::string_view readLineView();

    /// Closes the file; later calls see the end.
    void close();

    /// The block of bytes read last, whole. The views readLineView gives out
    /// lie in it, except those of lines put together from pieces.
    std::string_view block() const { return {begin_, static_cast<std::size_t>(end_ - begin_)}; }

    /// How many blocks have been read: block() changes when this does.
    std::uint64_t blocksRead() const { return blocksRead_; }

private:
    bool fill();
    /// Reads until `count` bytes are in `into` or the file ends; how many were read.
    std::size_t readUpTo(char* into, std::size_t count);
    std::string_view readLineInPieces();

    std::string path_;
    int fd_ = -1;
    std::unique_ptr<char[]> buffer_;
    std::string whole_;           ///< a file larger than buffer_, read whole
    const char* begin_ = nullptr; ///< the block: in buffer_ or whole_
    const char* pos_ = nullptr;
    const char* end_ = nullptr;
    std::uint64_t blocksRead_ = 0;
    std::string pieces_; ///< a line that is not whole in the block, put together
};

} // namespace vantorel
