#pragma once

#include <cstddef>

namespace vantorel {

/// A block of address space reserved once, whose pages become resident only
/// when they are first written.
///
/// The first `ordinaryPart` bytes lie in ordinary pages, so that a block of
/// which little is used costs a few pages only; the rest begins on a
/// huge-page boundary and is backed by huge pages where the system offers
/// them, so that filling it takes few page faults. Without huge pages the
/// block works the same.
class PageReservation {
public:
    /// The size of the chunks that the arenas and text stores reserve:
    /// address space only, whose pages become resident as texts fill them.
    static constexpr std::size_t kChunkSize = 64 * 1024 * 1024;
    /// The ordinary part of a table's first chunk, so that a short table (a
    /// home list, a catalog) costs a few ordinary pages, not a huge one.
    static constexpr std::size_t kFirstChunkOrdinaryPart = 64 * 1024;

    /// Reserves `size` bytes, which all read as zeros until written: the
    /// pages are fresh anonymous memory, and a page fault on a page never
    /// written maps a zero page. Throws std::bad_alloc.
    PageReservation(std::size_t size, std::size_t ordinaryPart);
    ~PageReservation();
    PageReservation(const PageReservation&) = delete;
    PageReservation& operator=(const PageReservation&) = delete;

    char* data() const { return data_; }
    std::size_t size() const { return size_; }

    /// Gives the pages from byte `from` (rounded up to a page) to byte
    /// `to` back to the system; they read as zeros when touched again.
    void giveBack(std::size_t from, std::size_t to);

private:
    char* data_ = nullptr;
    std::size_t size_ = 0; ///< bytes mapped from data_
};

} // namespace vantorel
