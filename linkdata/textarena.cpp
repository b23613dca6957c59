#include "textarena.h"

#include <algorithm>
#include <functional>

namespace vantorel {

TextArena::Chunk& TextArena::newChunk(std::size_t size) {
    // The first chunk begins in ordinary pages when its first file fits in
    // them; past them, or from the start for a larger first file, huge
    // pages, where page faults cost far less per byte.
    constexpr std::size_t kChunkSize = PageReservation::kChunkSize;
    constexpr std::size_t kFirstChunkOrdinaryPart = PageReservation::kFirstChunkOrdinaryPart;
    const std::size_t ordinary =
        chunks_.empty() && size <= kFirstChunkOrdinaryPart ? kFirstChunkOrdinaryPart : 0;
    Chunk chunk;
    chunk.pages =
        std::make_unique<PageReservation>(std::max(kChunkSize, ordinary + size + 4096), ordinary);
    chunks_.push_back(std::move(chunk));
    return chunks_.back();
}

char* TextArena::room(std::size_t size) {
    const std::size_t needed = size + kSlack;
    if (next_ != nullptr && static_cast<std::size_t>(end_ - next_) >= needed)
        return next_;
    // The rest of the current chunk stays unused. The next chunk, kept from
    // an earlier load, is used when it is large enough; else it is replaced.
    const std::size_t next = next_ == nullptr ? 0 : current_ + 1;
    if (next < chunks_.size() && chunks_[next].pages->size() < needed)
        chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(next), chunks_.end());
    if (next == chunks_.size())
        newChunk(needed);
    current_ = next;
    next_ = chunks_[current_].pages->data();
    end_ = next_ + chunks_[current_].pages->size();
    return next_;
}

void TextArena::commit(const char* end) {
    Chunk& chunk = chunks_[current_];
    used_ += static_cast<std::size_t>(end - next_);
    next_ = chunk.pages->data() + (end - chunk.pages->data());
    const auto reach = std::min(static_cast<std::size_t>(next_ - chunk.pages->data()) + kSlack,
                                chunk.pages->size());
    chunk.touched = std::max(chunk.touched, reach);
}

void TextArena::reset(std::size_t keep) {
    std::size_t kept = 0; // bytes of the chunks before the one looked at
    for (std::size_t i = 0; i < chunks_.size(); ++i) {
        Chunk& chunk = chunks_[i];
        if (kept >= keep && i > 0) {
            chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(i), chunks_.end());
            break;
        }
        const std::size_t keepHere = keep - std::min(keep, kept);
        if (chunk.touched > keepHere) {
            chunk.pages->giveBack(keepHere, chunk.touched);
            chunk.touched = keepHere;
        }
        kept += chunk.pages->size();
    }
    current_ = 0;
    next_ = end_ = nullptr;
    used_ = 0;
    if (!chunks_.empty()) {
        next_ = chunks_[0].pages->data();
        end_ = next_ + chunks_[0].pages->size();
    }
}

bool TextArena::holds(const char* byte) const {
    for (const Chunk& chunk : chunks_) {
        const char* begin = chunk.pages->data();
        if (std::greater_equal<>{}(byte, begin) && std::less<>{}(byte, begin + chunk.pages->size()))
            return true;
    }
    return false;
}

std::size_t TextArena::heldBytes() const {
    std::size_t held = 0;
    for (const Chunk& chunk : chunks_)
        held += chunk.touched;
    return held;
}

} // namespace vantorel
