#pragma once

#include <cstddef>

// What the tests ask the system about memory: posix/systemmemory.cpp and
// windows/systemmemory.cpp.
namespace vantorel::test {

/// The bytes of this process's memory that are resident now (its working
/// set on Windows).
long residentBytes();

/// `size` bytes of address space that are never touched, given back when
/// it goes: a text too long to hold, which no code may read.
class UntouchedBytes {
public:
    explicit UntouchedBytes(std::size_t size);
    ~UntouchedBytes();
    UntouchedBytes(const UntouchedBytes&) = delete;
    UntouchedBytes& operator=(const UntouchedBytes&) = delete;

    /// Null when the system refused the address space.
    const char* data() const { return data_; }

private:
    char* data_;
    std::size_t size_;
};

} // namespace vantorel::test
