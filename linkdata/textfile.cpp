#include "textfile.h"

#include "codepage/utf8file.h"
#include "ioerror.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vantorel {

namespace {

constexpr std::size_t kBlockSize = 256 * 1024;
constexpr char kCtrlZ = 0x1A;

const char* findByte(const char* from, const char* end, char byte) {
    const void* found = std::memchr(from, byte, static_cast<std::size_t>(end - from));
    return found ? static_cast<const char*>(found) : end;
}

#if defined(__SSE2__)
/// Bit i is set where byte i of the 16 at `from` is an LF, a CR or a Ctrl-Z.
std::uint64_t breaksIn16(const char* from) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\n')),
                                                   _mm_cmpeq_epi8(block, _mm_set1_epi8('\r'))),
                                      _mm_cmpeq_epi8(block, _mm_set1_epi8(kCtrlZ)));
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
}
#endif

/// The first LF, CR or Ctrl-Z in [from, end), or end: one pass finds where
/// a plain line ends and whether it is plain.
const char* findLineBreak(const char* from, const char* end) {
#if defined(__SSE2__)
    // 64 bytes a round: most lines end within their first 64 bytes, so the
    // loop is mostly left in its first round, which the branch predictor
    // learns, instead of in a round that changes from line to line.
    for (; end - from >= 64; from += 64) {
        const std::uint64_t breaks = breaksIn16(from) | breaksIn16(from + 16) << 16 |
                                     breaksIn16(from + 32) << 32 | breaksIn16(from + 48) << 48;
        if (breaks != 0)
            return from + std::countr_zero(breaks);
    }
    for (; end - from >= 16; from += 16)
        if (const std::uint64_t breaks = breaksIn16(from); breaks != 0)
            return from + std::countr_zero(breaks);
#endif
    for (; from < end; ++from)
        if (*from == '\n' || *from == '\r' || *from == kCtrlZ)
            return from;
    return end;
}

// One block buffer is kept for the next file: a search reads some sixty
// files one after another, and a fresh buffer each time would cost fresh pages.
thread_local std::unique_ptr<char[]> tIdleBuffer;

std::unique_ptr<char[]> takeBuffer() {
    if (tIdleBuffer)
        return std::move(tIdleBuffer);
    return std::make_unique_for_overwrite<char[]>(kBlockSize);
}

} // namespace

TextFile::TextFile(const std::string& path) : path_(path) {
    // Opened without blocking, and read only if it is a file or a folder (whose
    // reading fails as access denied): a FIFO would wait for a writer, and a
    // device could block or never end.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0)
        throw InOutError(InOutError::codeFromErrno(errno, path));
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode))) {
        close();
        throw InOutError(kReadFaultCode);
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    buffer_ = takeBuffer();
    begin_ = pos_ = end_ = buffer_.get();
}

TextFile::~TextFile() {
    close();
    if (!tIdleBuffer)
        tIdleBuffer = std::move(buffer_);
}

void TextFile::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    begin_ = pos_ = end_ = buffer_.get();
    whole_ = std::string();
}

std::size_t TextFile::readUpTo(char* into, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(fd_, into + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw InOutError(InOutError::codeFromErrno(errno, path_));
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool TextFile::fill() {
    if (fd_ < 0)
        return false;
    // The file is read whole, into the block when it fits and else into a
    // string, so that a file saved as UTF-8 is recognised and converted to
    // code page 936 before its lines are split.
    char* text = buffer_.get();
    std::size_t size = readUpTo(text, kBlockSize);
    if (size == kBlockSize) {
        whole_.assign(text, size);
        for (std::size_t got = kBlockSize; got == kBlockSize; size += got) {
            whole_.resize(size + kBlockSize);
            got = readUpTo(whole_.data() + size, kBlockSize);
        }
        whole_.resize(size);
        text = whole_.data();
    }
    ::close(fd_);
    fd_ = -1;
    size = cp936::decodeUtf8File(text, size);
    begin_ = pos_ = text;
    end_ = text + size;
    ++blocksRead_;
    return size > 0;
}

bool TextFile::atEnd() {
    if (pos_ == end_ && !fill())
        return true;
    return *pos_ == kCtrlZ;
}

void TextFile::readLine(std::string& line) {
    line.assign(readLineView());
}

std::string_view TextFile::readLineView() {
    if (pos_ == end_ && !fill())
        return {};
    // Most lines lie whole in the block and end in LF or CR LF with no other
    // carriage return and no Ctrl-Z: their text is handed out where it lies.
    const char* lineBreak = findLineBreak(pos_, end_);
    if (lineBreak != end_) {
        const char* next = lineBreak + 1;
        if (*lineBreak == '\r' && next != end_ && *next == '\n')
            ++next;
        else if (*lineBreak != '\n')
            next = nullptr;
        if (next) {
            const std::string_view text(pos_, static_cast<std::size_t>(lineBreak - pos_));
            pos_ = next;
            return text;
        }
    }
    return readLineInPieces();
}

std::string_view TextFile::readLineInPieces() {
    // The line runs past the block, or holds a lone carriage return or a Ctrl-Z.
    pieces_.clear();
    bool textEnded = false; // a Ctrl-Z ended the text; skip to the line end
    for (;;) {
        if (pos_ == end_ && !fill())
            return pieces_;
        const char* lf = findByte(pos_, end_, '\n');
        if (!textEnded) {
            const char* textEnd = findByte(pos_, lf, kCtrlZ);
            // Carriage returns never belong to a line: a lone one is dropped
            // and one before the line feed is part of the line end.
            for (const char* from = pos_; from < textEnd;) {
                const char* cr = findByte(from, textEnd, '\r');
                pieces_.append(from, static_cast<std::size_t>(cr - from));
                from = cr + 1;
            }
            textEnded = textEnd != lf;
        }
        if (lf != end_) {
            pos_ = lf + 1;
            return pieces_;
        }
        pos_ = end_;
    }
}

} // namespace vantorel
