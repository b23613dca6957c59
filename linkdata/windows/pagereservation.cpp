// PageReservation on Windows: VirtualAlloc, in ordinary pages only. Large
// pages there need the "Lock pages in memory" privilege and are locked
// resident, so the whole block is committed in ordinary pages, which the
// system gives as zero-filled pages at their first page fault: committed address
// space costs page file quota, not memory, until it is written.

#include "linkdata/pagereservation.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <new>
#include <windows.h>

namespace vantorel {

namespace {

constexpr std::size_t kPageSize = 4096;

std::uintptr_t roundUp(std::uintptr_t value, std::size_t step) {
    return (value + step - 1) / step * step;
}

} // namespace

PageReservation::PageReservation(std::size_t size, [[maybe_unused]] std::size_t ordinaryPart) {
    assert(ordinaryPart % kPageSize == 0 && size > ordinaryPart);
    void* block = ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (block == nullptr)
        throw std::bad_alloc();
    data_ = static_cast<char*>(block);
    size_ = size;
}

void PageReservation::giveBack(std::size_t from, std::size_t to) {
    // Decommitted and committed again: the pages go back to the system and
    // read as zeros when touched again.
    const std::uintptr_t begin = roundUp(reinterpret_cast<std::uintptr_t>(data_) + from, kPageSize);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(data_) + std::min(to, size_);
    if (end <= begin)
        return;
    void* const pages = reinterpret_cast<void*>(begin);
    ::VirtualFree(pages, end - begin, MEM_DECOMMIT);
    if (::VirtualAlloc(pages, end - begin, MEM_COMMIT, PAGE_READWRITE) == nullptr)
        throw std::bad_alloc();
}

PageReservation::~PageReservation() {
    ::VirtualFree(data_, 0, MEM_RELEASE);
}

} // namespace vantorel
