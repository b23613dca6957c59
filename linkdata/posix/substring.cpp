// findSubstring on POSIX systems: memmem (two-way for long needles in glibc).

#include "linkdata/substring.h"

#include <cstring>

namespace vantorel {

const void* findSubstring(const void* text, std::size_t size, const void* needle,
                          std::size_t needleSize) {
    return ::memmem(text, size, needle, needleSize);
}

} // namespace vantorel
