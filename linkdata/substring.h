#pragma once

#include <cstddef>

namespace vantorel {

/// The first occurrence of the `needleSize` bytes at `needle` (at least one)
/// in the `size` bytes at `text`, or null; in time linear in both, so
/// that no keyword makes a search take the title's length times its own.
/// The system's: memmem on POSIX systems (posix/substring.cpp), a two-way
/// search on Windows (windows/substring.cpp).
const void* findSubstring(const void* text, std::size_t size, const void* needle,
                          std::size_t needleSize);

} // namespace vantorel
