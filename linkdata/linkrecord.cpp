#include "linkrecord.h"

#include <cassert>
#include <new>
#include <type_traits>

namespace vantorel {

namespace {

// The first 1820 entries lie in ordinary pages, so that a short table (a
// home list, a catalog, a few results) costs a few pages only. Past them a
// large page is worth it: where the first touch of a page is dear, as in
// virtual machines, one large page costs about as much as a dozen small ones.
constexpr std::size_t kOrdinaryPart = 64 * 1024;
constexpr std::size_t kStorageSize = (LinkTable::kLastIndex + 1) * sizeof(LinkRecord);

} // namespace

// Entries are never destroyed one by one: their texts' bytes belong to the store.
static_assert(std::is_trivially_destructible_v<LinkRecord>);

LinkTable::LinkTable()
    : storage_(kStorageSize, kOrdinaryPart),
      records_(reinterpret_cast<LinkRecord*>(storage_.data())) {}

const LinkRecord& LinkTable::operator[](int index) const {
    static const LinkRecord empty;
    if (index < 0 || index >= created_)
        return empty;
    return records_[index];
}

void LinkTable::set(int index, Field field, std::string_view bytes) {
    assert(index >= 0 && index <= kLastIndex);
    for (; created_ <= index; ++created_)
        new (records_ + created_) LinkRecord();
    texts_.assign(records_[index].*field, bytes);
}

} // namespace vantorel
