#pragma once

#include <cstddef>

namespace vantorel {

/// A block of address space reserved once, whose pages become resident only
/// when they are first written.
///
/// The first `ordinaryPart` bytes lie in ordinary pages, so that a block of
/// which little is used costs a few pages only; the rest begins on a
/// large-page boundary and is backed by large pages where the system offers
/// them, so that filling it takes few page faults. Without large pages the
/// block works the same.
class PageReservation {
public:
    PageReservation(std::size_t size, std::size_t ordinaryPart);
    ~PageReservation();
    PageReservation(const PageReservation&) = delete;
    PageReservation& operator=(const PageReservation&) = delete;

    char* data() const { return data_; }
    std::size_t size() const { return size_; }

    /// Gives the pages from byte `from` (rounded up to a page) to byte
    /// `to` back to the system; they read as zeros when touched again.
    void giveBack(std::size_t from, std::size_t to);

    /// Bytes [from, to) are about to be written: makes the ordinary pages
    /// among them resident in one call, where the system offers that, which
    /// costs about half of a fault per page. Large pages are left to fault.
    /// Callers fill the block from its start up, and ask as they go: pages
    /// an earlier call made resident are not asked for again.
    void populate(std::size_t from, std::size_t to);

private:
    char* data_ = nullptr;
    std::size_t size_ = 0; ///< bytes mapped from data_
    std::size_t ordinaryPart_ = 0;
    std::size_t populated_ = 0; ///< populate made the ordinary pages below resident
};

} // namespace vantorel
