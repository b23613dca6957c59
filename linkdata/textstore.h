#pragma once

#include "linktext.h"
#include "pagereservation.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace vantorel {

/// The bytes of the texts of one table that are not views of the files it
/// read: texts set one by one, and texts of earlier loads kept beyond the
/// records of a later, shorter one.
///
/// Method: blocks are handed out one after another from large reserved
/// chunks (a bump allocator), and a block given up is only counted as given
/// up. A text rewritten with a length that rounds to its block's keeps its
/// block. Once no text is held, the chunks go back to the system; before
/// that, the owner compacts the store when wasteful() says so, by copying
/// the texts it still holds into a fresh store (see LinkTable). Held memory
/// thus stays within about twice the live texts' bytes, whatever the order
/// of the lengths written and given up, where reusing given-up blocks by
/// size class let one small survivor pin everything given up around it.
class TextStore {
public:
    TextStore() = default;
    ~TextStore();
    TextStore(const TextStore&) = delete;
    TextStore& operator=(const TextStore&) = delete;

    /// The longest text a store holds.
    static constexpr std::size_t kLongestText = UINT32_MAX;

    /// Makes `text` hold a copy of `bytes` in this store. `bytes` may view
    /// any text, `text` itself included; a block of this store that `text`
    /// held is given up. Throws std::length_error for more than
    /// kLongestText bytes, leaving `text` as it was.
    void assign(LinkText& text, std::string_view bytes);

    /// Gives up the block of `text` when this store holds it; `text` is then
    /// to be written by its owner.
    void letGo(const LinkText& text) {
        if (!chunks_.empty())
            letGoHeld(text);
    }

    /// True when `text`'s bytes lie in this store.
    bool holds(const LinkText& text) const;

    /// Bytes handed out to texts since the chunks were last given back,
    /// including blocks given up since: what the store keeps resident.
    std::size_t heldBytes() const { return held_; }

    /// Bytes of the blocks that texts hold now.
    std::size_t liveBytes() const { return live_; }

    /// True when more than half of the bytes held, and more than
    /// kTolerated bytes, were given up: the owner should compact the store.
    bool wasteful() const { return held_ - live_ > std::max(live_, kTolerated); }

    /// Exchanges the blocks of two stores; texts keep their bytes.
    void swap(TextStore& other) noexcept {
        chunks_.swap(other.chunks_);
        std::swap(held_, other.held_);
        std::swap(live_, other.live_);
    }

private:
    static constexpr std::size_t kGranule = 8;
    /// Bytes given up that never call for a compaction: small enough that
    /// keeping them costs less than walking a table's texts.
    static constexpr std::size_t kTolerated = 64 * 1024;

    struct Chunk {
        std::unique_ptr<PageReservation> pages;
        std::size_t used = 0; ///< bytes handed out from its start
    };

    static std::size_t capacityFor(std::size_t size) {
        return (size + kGranule - 1) / kGranule * kGranule;
    }
    char* allocate(std::size_t capacity);
    void release(const char* block, std::size_t capacity);
    void letGoHeld(const LinkText& text);
    void giveBackAll();

    std::vector<Chunk> chunks_; ///< the last one is being filled
    std::size_t held_ = 0;      ///< bytes handed out from chunks_
    std::size_t live_ = 0;      ///< of those, bytes of blocks that texts hold
};

} // namespace vantorel
