#include "linkrecord.h"

#include <cassert>
#include <cstdint>
#include <memory>
#include <new>
#include <sys/mman.h>

namespace vantorel {

namespace {

constexpr std::size_t kLargePageSize = 2 * 1024 * 1024;
// The first entries lie in ordinary pages, so that a short table (a home list,
// a catalog, a few results) costs a few pages only; the rest begins on a
// large-page boundary and the reservation ends on one, so that every part of
// it can be a large page.
constexpr std::size_t kOrdinaryPart = 256 * 1024;
constexpr std::size_t kStorageSize = (LinkTable::kLastIndex + 1) * sizeof(LinkRecord);
constexpr std::size_t kMappedSize =
    kOrdinaryPart +
    (kStorageSize - kOrdinaryPart + kLargePageSize - 1) / kLargePageSize * kLargePageSize;

std::uintptr_t roundUp(std::uintptr_t value, std::size_t step) {
    return (value + step - 1) / step * step;
}

} // namespace

LinkTable::LinkTable() {
    // Reserving address space only: the pages are not touched until entries
    // are created, so an unused table costs no resident memory. One large
    // page more is reserved so that the storage can be placed with its
    // ordinary part just below a large-page boundary; the slack is given back.
    static_assert(kOrdinaryPart % 4096 == 0 && kStorageSize > kOrdinaryPart);
    const std::size_t reserved = kMappedSize + kLargePageSize;
    void* mapping = ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapping == MAP_FAILED)
        throw std::bad_alloc();
    const auto begin = reinterpret_cast<std::uintptr_t>(mapping);
    const std::uintptr_t large = roundUp(begin + kOrdinaryPart, kLargePageSize);
    const std::uintptr_t storage = large - kOrdinaryPart;
    if (storage > begin)
        ::munmap(mapping, storage - begin);
    if (begin + reserved > storage + kMappedSize)
        ::munmap(reinterpret_cast<void*>(storage + kMappedSize),
                 begin + reserved - (storage + kMappedSize));
    // Only advice: without large pages the table works the same.
    ::madvise(reinterpret_cast<void*>(large), storage + kMappedSize - large, MADV_HUGEPAGE);
    records_ = reinterpret_cast<LinkRecord*>(storage);
}

LinkTable::~LinkTable() {
    std::destroy_n(records_, created_);
    ::munmap(records_, kMappedSize);
}

const LinkRecord& LinkTable::operator[](int index) const {
    static const LinkRecord empty;
    if (index < 0 || index >= created_)
        return empty;
    return records_[index];
}

LinkRecord& LinkTable::at(int index) {
    assert(index >= 0 && index <= kLastIndex);
    for (; created_ <= index; ++created_)
        new (records_ + created_) LinkRecord();
    return records_[index];
}

} // namespace vantorel
