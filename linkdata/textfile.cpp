#include "textfile.h"

#include "ioerror.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantorel {

namespace {
constexpr std::size_t kBlockSize = 256 * 1024;
constexpr char kCtrlZ = 0x1A;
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
    buffer_ = std::make_unique<char[]>(kBlockSize);
    pos_ = end_ = buffer_.get();
}

TextFile::~TextFile() { close(); }

void TextFile::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    pos_ = end_ = buffer_.get();
}

bool TextFile::fill() {
    if (fd_ < 0)
        return false;
    ssize_t got;
    do {
        got = ::read(fd_, buffer_.get(), kBlockSize);
    } while (got < 0 && errno == EINTR);
    if (got < 0)
        throw InOutError(InOutError::codeFromErrno(errno, path_));
    pos_ = buffer_.get();
    end_ = pos_ + got;
    return got > 0;
}

bool TextFile::atEnd() {
    if (pos_ == end_ && !fill())
        return true;
    return *pos_ == kCtrlZ;
}

void TextFile::appendText(std::string& line, const char* from, const char* to) {
    // Carriage returns never belong to a line: a lone one is dropped and one
    // before the line feed is part of the line end.
    while (from < to) {
        const void* cr = std::memchr(from, '\r', static_cast<std::size_t>(to - from));
        const char* stop = cr ? static_cast<const char*>(cr) : to;
        line.append(from, static_cast<std::size_t>(stop - from));
        from = cr ? stop + 1 : to;
    }
}

void TextFile::readLine(std::string& line) {
    line.clear();
    bool textEnded = false; // a Ctrl-Z ended the text; skip to the line end
    for (;;) {
        if (pos_ == end_ && !fill())
            return;
        const auto available = static_cast<std::size_t>(end_ - pos_);
        const void* lf = std::memchr(pos_, '\n', available);
        const char* segmentEnd = lf ? static_cast<const char*>(lf) : end_;
        if (!textEnded) {
            const void* ctrlZ =
                std::memchr(pos_, kCtrlZ, static_cast<std::size_t>(segmentEnd - pos_));
            const char* textEnd = ctrlZ ? static_cast<const char*>(ctrlZ) : segmentEnd;
            appendText(line, pos_, textEnd);
            textEnded = ctrlZ != nullptr;
        }
        if (lf) {
            pos_ = segmentEnd + 1;
            return;
        }
        pos_ = end_;
    }
}

} // namespace vantorel
