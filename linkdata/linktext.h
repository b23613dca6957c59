#pragma once

#include "pagememory.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

/// One text of a link table entry: bytes held in the table's TextStore.
///
/// It reads like a string view. Only the store that holds its bytes writes
/// it, so it cannot be copied or assigned; an empty text holds no block.
/// It takes 12 bytes (a table has 300003 of them): its length is 32 bits.
#pragma pack(push, 4)
class LinkText {
public:
    LinkText() = default;
    LinkText(const LinkText&) = delete;
    LinkText& operator=(const LinkText&) = delete;

    std::string_view view() const { return {data_, size_}; }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }

    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const char* begin() const { return data_; }
    const char* end() const { return data_ + size_; }

    friend bool operator==(const LinkText& text, std::string_view bytes) {
        return text.view() == bytes;
    }
    friend std::ostream& operator<<(std::ostream& out, const LinkText& text) {
        return out << text.view();
    }

private:
    friend class TextStore;
    char* data_ = nullptr;
    std::uint32_t size_ = 0;
};
#pragma pack(pop)
static_assert(sizeof(LinkText) == 12);

/// The bytes of the texts of one table.
///
/// Blocks come from large reserved chunks in sizes of a few classes; a text
/// rewritten with a length of its block's class keeps its block, and a
/// block given up is kept for the next text of its class. Nothing goes back
/// to the system before the store ends, which suits tables that live as
/// long as the program: a table refilled with the same files reuses its
/// memory, and filling one takes a few large pages instead of a heap
/// allocation per text.
class TextStore {
public:
    TextStore() = default;
    ~TextStore();
    TextStore(const TextStore&) = delete;
    TextStore& operator=(const TextStore&) = delete;

    /// The longest text a store holds.
    static constexpr std::size_t kLongestText = UINT32_MAX;

    /// Makes `text`, which this store holds or which is empty, hold `bytes`.
    /// `bytes` may view any text, `text` itself included. Throws
    /// std::length_error for more than kLongestText bytes, leaving `text` as it was.
    void assign(LinkText& text, std::string_view bytes);

private:
    static constexpr std::size_t kGranule = 8;
    static constexpr std::size_t kLargestFine = 1024; ///< above, classes are powers of two
    static constexpr std::size_t kClasses = kLargestFine / kGranule + 64;

    static std::size_t capacityFor(std::size_t size);
    static std::size_t classOf(std::size_t capacity);
    char* allocate(std::size_t capacity);
    void release(char* block, std::size_t capacity);

    /// Per class, the blocks given up, linked through their first bytes.
    std::array<char*, kClasses> free_{};
    char* next_ = nullptr; ///< the free room of the newest chunk
    char* end_ = nullptr;
    std::vector<std::unique_ptr<PageReservation>> chunks_;
};

} // namespace vantorel
