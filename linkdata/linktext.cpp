#include "linktext.h"

#include <algorithm>
#include <bit>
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

namespace {

// Address space only: a chunk's pages become resident as texts fill them.
constexpr std::size_t kChunkSize = 64 * 1024 * 1024;
// The first chunk of a store begins in ordinary pages, so that a short
// table (a home list, a catalog) costs a few pages only.
constexpr std::size_t kFirstChunkOrdinaryPart = 64 * 1024;

} // namespace

TextStore::~TextStore() {
    unpoisonAll();
}

void TextStore::unpoisonAll() {
#if defined(__SANITIZE_ADDRESS__)
    // The chunks' addresses may be mapped again later, by anyone.
    for (const auto& chunk : chunks_) {
        const char* used = chunk == chunks_.back() ? next_ : chunk->data() + chunk->size();
        VANTOREL_UNPOISON(chunk->data(), static_cast<std::size_t>(used - chunk->data()));
    }
#endif
}

std::size_t TextStore::capacityFor(std::size_t size) {
    if (size <= kLargestFine)
        return (size + kGranule - 1) / kGranule * kGranule;
    return std::bit_ceil(size);
}

std::size_t TextStore::classOf(std::size_t capacity) {
    if (capacity <= kLargestFine)
        return capacity / kGranule;
    return kLargestFine / kGranule + static_cast<std::size_t>(std::countr_zero(capacity)) - 10;
}

bool TextStore::holds(const LinkText& text) const {
    if (text.size_ == 0) // an empty text holds no block
        return false;
    for (const auto& chunk : chunks_)
        if (std::greater_equal<>{}(text.data_, chunk->data()) &&
            std::less<>{}(text.data_, chunk->data() + chunk->size()))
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
            release(const_cast<char*>(text.data_), held);
        text.data_ = block;
    }
    text.size_ = static_cast<std::uint32_t>(bytes.size());
}

void TextStore::letGoHeld(const LinkText& text) {
    if (holds(text))
        release(const_cast<char*>(text.data_), capacityFor(text.size_));
}

std::size_t TextStore::heldBytes() const {
    std::size_t held = 0;
    for (const auto& chunk : chunks_)
        held += chunk == chunks_.back() ? static_cast<std::size_t>(next_ - chunk->data())
                                        : chunk->size();
    return held;
}

char* TextStore::allocate(std::size_t capacity) {
    ++blocks_;
    char*& given = free_[classOf(capacity)];
    if (given != nullptr) {
        char* block = given;
        VANTOREL_UNPOISON(block, capacity);
        std::memcpy(&given, block, sizeof given);
        return block;
    }
    if (static_cast<std::size_t>(end_ - next_) < capacity) {
        // The rest of the current chunk, less than one text, stays unused.
        const std::size_t ordinary = chunks_.empty() ? kFirstChunkOrdinaryPart : 0;
        chunks_.push_back(
            std::make_unique<PageReservation>(std::max(kChunkSize, ordinary + capacity), ordinary));
        next_ = chunks_.back()->data();
        end_ = next_ + chunks_.back()->size();
    }
    char* block = next_;
    next_ += capacity;
    return block;
}

void TextStore::release(char* block, std::size_t capacity) {
    if (block == nullptr)
        return;
    char*& given = free_[classOf(capacity)];
    std::memcpy(block, &given, sizeof given);
    given = block;
    // The link stays readable; the rest of the block may be read by no one.
    VANTOREL_POISON(block + sizeof given, capacity - sizeof given);
    if (--blocks_ == 0)
        giveBackAll();
}

void TextStore::giveBackAll() {
    // Texts copied from an unusually large load are not held for good.
    unpoisonAll();
    free_ = {};
    chunks_.clear();
    next_ = end_ = nullptr;
}

} // namespace vantorel
