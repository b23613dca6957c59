// Converter on POSIX systems: iconv.

#include "codepage/converter.h"

#include <cerrno>
#include <iconv.h>

namespace vantorel::cp936 {

namespace {

// iconv_open reports failure as this value, not as null.
const iconv_t kClosed = reinterpret_cast<iconv_t>(-1);

} // namespace

Converter::Converter(const char* to, const char* from) {
    iconv_t handle = iconv_open(to, from);
    open_ = handle != kClosed;
    handle_ = handle;
    if (!open_)
        sayClosed(to, from);
}

Converter::~Converter() {
    if (open_)
        iconv_close(static_cast<iconv_t>(handle_));
}

bool Converter::convert(std::string_view& in, std::string& out) {
    auto* handle = static_cast<iconv_t>(handle_);
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char chunk[1024];
    while (inLeft > 0) {
        char* outPtr = chunk;
        std::size_t outLeft = sizeof chunk;
        const std::size_t result = iconv(handle, &inPtr, &inLeft, &outPtr, &outLeft);
        // Appended before the result is tested, so the characters converted ahead of a bad
        // sequence are kept.
        out.append(chunk, static_cast<std::size_t>(outPtr - chunk));
        // E2BIG only means that the chunk is full: 3000 bytes of ASCII take rounds of 1024, 1024
        // and 952. Any other error, a sequence cut off by the end of the text included, stops
        // here.
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            in = std::string_view(inPtr, inLeft);
            // Returns the handle to its initial state, since the caller calls again with the rest
            // of the text.
            iconv(handle, nullptr, nullptr, nullptr, nullptr);
            return false;
        }
    }
    in = {};
    iconv(handle, nullptr, nullptr, nullptr, nullptr); // ready for the next text
    return true;
}

} // namespace vantorel::cp936
