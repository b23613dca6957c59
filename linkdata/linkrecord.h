#pragma once

#include "linktext.h"
#include "pagememory.h"

#include <string_view>

namespace vantorel {

/// One link: a title line and an address line, kept as the bytes read from
/// the file (code page 936, nothing trimmed or converted).
struct LinkRecord {
    LinkText Title;
    LinkText Address;
    LinkText Spare; ///< never written or read; the record keeps its three texts
};

/// A table of link records indexed 1..LinkTable::kLastIndex; index 0 is never used.
///
/// The table behaves as a fixed array that exists from start to end, but it
/// only touches memory for entries that have been written: the storage is
/// reserved once for all entries (so it never moves) and entries come into
/// being on their first write. Entries that were never written read as empty.
/// The texts' bytes are the table's own, kept in its TextStore.
class LinkTable {
public:
    static constexpr int kLastIndex = 100000;
    using Field = LinkText LinkRecord::*;

    LinkTable();
    LinkTable(const LinkTable&) = delete;
    LinkTable& operator=(const LinkTable&) = delete;

    /// Entry `index` for reading; an entry never written is an empty record.
    const LinkRecord& operator[](int index) const;

    /// Makes text `field` of entry `index` (0..kLastIndex) hold `bytes`,
    /// which may view any text, of this table or another.
    void set(int index, Field field, std::string_view bytes);

private:
    PageReservation storage_; ///< entries 0..kLastIndex
    LinkRecord* records_ = nullptr;
    int created_ = 0; ///< entries 0..created_-1 exist
    TextStore texts_;
};

} // namespace vantorel
