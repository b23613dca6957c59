#include "textstore.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VANTOREL_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define VANTOREL_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define VANTOREL_POISON(address, size) ((void)(address), (void)(size))
#define VANTOREL_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace vantorel {

TextStore::~TextStore() {
    giveBackAll();
}

bool TextStore::holds(const LinkText& text) const {
    if (text.size_ == 0) // an empty text holds no block
        return false;
    for (const Chunk& chunk : chunks_)
        if (std::greater_equal<>{}(text.data_, chunk.pages->data()) &&
            std::less<>{}(text.data_, chunk.pages->data() + chunk.used))
            return true;
    return false;
}

void TextStore::assign(LinkText& text, std::string_view bytes) {
    if (bytes.size() > kLongestText)
        throw std::length_error("Line too long (at most " + std::to_string(kLongestText) +
                                " bytes)");
    const std::size_t capacity = capacityFor(bytes.size());
    const std::size_t held = holds(text) ? capacityFor(text.size_) : 0;
    if (held != 0 && capacity == held) {
        std::memmove(const_cast<char*>(text.data_), bytes.data(), bytes.size());
    } else {
        // The new block is filled before the old one is given up, since
        // `bytes` may lie in it.
        char* block = capacity == 0 ? nullptr : allocate(capacity);
        if (!bytes.empty())
            std::memcpy(block, bytes.data(), bytes.size());
        if (held != 0)
            release(text.data_, held);
        text.data_ = block;
    }
    text.size_ = static_cast<std::uint32_t>(bytes.size());
}

void TextStore::letGoHeld(const LinkText& text) {
    if (holds(text))
        release(text.data_, capacityFor(text.size_));
}

char* TextStore::allocate(std::size_t capacity) {
    Chunk* chunk = chunks_.empty() ? nullptr : &chunks_.back();
    if (chunk == nullptr || chunk->pages->size() - chunk->used < capacity) {
        // The rest of the last chunk, less than one text, stays untouched.
        const std::size_t ordinary = chunks_.empty() ? PageReservation::kFirstChunkOrdinaryPart : 0;
        chunks_.push_back(
            {std::make_unique<PageReservation>(
                 std::max(PageReservation::kChunkSize, ordinary + capacity), ordinary),
             0});
        chunk = &chunks_.back();
    }
    char* block = chunk->pages->data() + chunk->used;
    chunk->used += capacity;
    held_ += capacity;
    live_ += capacity;
    return block;
}

void TextStore::release(const char* block, std::size_t capacity) {
    // The block may be read by no one until the store is compacted or
    // given back.
    VANTOREL_POISON(block, capacity);
    live_ -= capacity;
    if (live_ == 0)
        giveBackAll();
}

void TextStore::giveBackAll() {
    for (const Chunk& chunk : chunks_) // their addresses may be mapped again, by anyone
        VANTOREL_UNPOISON(chunk.pages->data(), chunk.used);
    chunks_.clear();
    held_ = 0;
    live_ = 0;
}

} // namespace vantorel
