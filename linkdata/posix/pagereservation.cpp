// PageReservation on POSIX systems: mmap, with huge pages through
// transparent huge pages (MADV_HUGEPAGE).

#include "linkdata/pagereservation.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace vantorel {

namespace {

constexpr std::size_t kLargePageSize = 2 * 1024 * 1024;

std::uintptr_t roundUp(std::uintptr_t value, std::size_t step) {
    return (value + step - 1) / step * step;
}

} // namespace

PageReservation::PageReservation(std::size_t size, std::size_t ordinaryPart) {
    assert(ordinaryPart % 4096 == 0 && size > ordinaryPart);
    // The mapped size ends on a huge-page boundary, and one huge page more
    // is reserved so that the block can be placed with its ordinary part
    // just below such a boundary; the slack is given back.
    size_ = ordinaryPart + roundUp(size - ordinaryPart, kLargePageSize);
    const std::size_t reserved = size_ + kLargePageSize;
    void* mapping = ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapping == MAP_FAILED)
        throw std::bad_alloc();
    const auto begin = reinterpret_cast<std::uintptr_t>(mapping);
    const std::uintptr_t large = roundUp(begin + ordinaryPart, kLargePageSize);
    const std::uintptr_t start = large - ordinaryPart;
    if (start > begin)
        ::munmap(mapping, start - begin);
    if (begin + reserved > start + size_)
        ::munmap(reinterpret_cast<void*>(start + size_), begin + reserved - (start + size_));
    ::madvise(reinterpret_cast<void*>(large), start + size_ - large, MADV_HUGEPAGE);
    data_ = reinterpret_cast<char*>(start);
}

void PageReservation::giveBack(std::size_t from, std::size_t to) {
    const std::uintptr_t begin = roundUp(reinterpret_cast<std::uintptr_t>(data_) + from, 4096);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(data_) + std::min(to, size_);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

PageReservation::~PageReservation() {
    ::munmap(data_, size_);
}

} // namespace vantorel
