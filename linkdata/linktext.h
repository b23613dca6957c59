#pragma once

#include "pagememory.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vantorel {

/// One text of a link table entry: a view of bytes that its table keeps,
/// in the file bytes the table read or in its TextStore.
///
/// It reads like a string view. Only its table writes it, so it cannot be
/// copied or assigned. It takes 12 bytes (a table has 300003 of them): its
/// length is 32 bits. All its bytes zero are an empty text, and it has no
/// constructor that writes: texts exist only in a table's entries, whose
/// memory is fresh zeros from the system (see LinkTable::createUpTo).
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
    friend class LinkTable;
    const char* data_;
    std::uint32_t size_;
};
#pragma pack(pop)
static_assert(sizeof(LinkText) == 12);
static_assert(std::is_trivially_default_constructible_v<LinkText> &&
              std::is_trivially_destructible_v<LinkText>);

/// The bytes of the texts of one table that are not views of the files it
/// read: texts set one by one, and texts of earlier loads kept beyond the
/// records of a later, shorter one.
///
/// Blocks come from large reserved chunks in sizes of a few classes; a text
/// rewritten with a length of its block's class keeps its block, and a
/// block given up is kept for the next text of its class. Once no text is
/// held, the chunks go back to the system.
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

    /// Bytes of the chunks handed out to texts since they were last given back.
    std::size_t heldBytes() const;

private:
    static constexpr std::size_t kGranule = 8;
    static constexpr std::size_t kLargestFine = 1024; ///< above, classes are powers of two
    static constexpr std::size_t kClasses = kLargestFine / kGranule + 64;

    static std::size_t capacityFor(std::size_t size);
    static std::size_t classOf(std::size_t capacity);
    char* allocate(std::size_t capacity);
    void release(char* block, std::size_t capacity);
    void letGoHeld(const LinkText& text);
    void giveBackAll();
    void unpoisonAll();

    /// Per class, the blocks given up, linked through their first bytes.
    std::array<char*, kClasses> free_{};
    char* next_ = nullptr; ///< the free room of the newest chunk
    char* end_ = nullptr;
    std::vector<std::unique_ptr<PageReservation>> chunks_;
    std::size_t blocks_ = 0; ///< blocks held by texts
};

} // namespace vantorel
