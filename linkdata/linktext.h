#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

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

} // namespace vantorel
