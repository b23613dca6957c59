#pragma once

#include "pagereservation.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace vantorel {

/// The bytes of the data files read into one table, and of the texts copied
/// into it, one after another in large chunks of reserved address space.
///
/// Texts are views into it; they stay valid until reset(). A table keeps its
/// arenas for the next load, so a search after a search takes no fresh
/// pages, and gives back what a much smaller load no longer needs.
class TextArena {
public:
    /// Readable bytes after the end of every room handed out: scans may
    /// load a whole 64-byte block past the last byte they look at.
    static constexpr std::size_t kSlack = 64;

    TextArena() = default;
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;

    /// Room for `size` bytes (and kSlack more that may be read) at the end
    /// of the arena, in one piece. Nothing is used until commit(). Asking
    /// again for more room before a commit keeps the bytes written so far
    /// in place when they still fit, else hands out room elsewhere.
    char* room(std::size_t size);

    /// The bytes of the last room up to `end` are in use.
    void commit(const char* end);

    /// Forgets every text; the memory is kept for the next ones, except
    /// pages beyond the first `keep` bytes, which go back to the system.
    void reset(std::size_t keep);

    /// True when `byte` lies in the arena's memory.
    bool holds(const char* byte) const;

    /// Bytes in use since the last reset.
    std::size_t used() const { return used_; }

    /// Bytes of memory written since they were last given back: what the
    /// arena holds of the process's resident memory.
    std::size_t heldBytes() const;

private:
    struct Chunk {
        std::unique_ptr<PageReservation> pages;
        std::size_t touched = 0; ///< bytes from the start that may be resident
    };

    Chunk& newChunk(std::size_t size);

    std::vector<Chunk> chunks_;
    std::size_t current_ = 0; ///< the chunk being filled
    char* next_ = nullptr;    ///< its free room
    char* end_ = nullptr;
    std::size_t used_ = 0;
};

} // namespace vantorel
