#pragma once

#include <cstddef>
#include <string>

namespace vantorel {

/// One link: a title line and an address line, kept as the bytes read from
/// the file (code page 936, nothing trimmed or converted).
struct LinkRecord {
    std::string Title;
    std::string Address;
    std::string Spare; ///< never written or read; the record keeps its three texts
};

/// A table of link records indexed 1..LinkTable::kLastIndex; index 0 is never used.
///
/// The table behaves as a fixed array that exists from start to end, but it
/// only touches memory for entries that have been written: the storage is
/// reserved once for all entries (so it never moves) and entries come into
/// being on their first write. Entries that were never written read as empty.
/// Past its first few thousand entries a table is backed by large memory
/// pages where the system offers them, so that filling it takes few page faults.
class LinkTable {
public:
    static constexpr int kLastIndex = 100000;

    LinkTable();
    ~LinkTable();
    LinkTable(const LinkTable&) = delete;
    LinkTable& operator=(const LinkTable&) = delete;

    /// Entry `index` for reading; an entry never written is an empty record.
    const LinkRecord& operator[](int index) const;

    /// Entry `index` (0..kLastIndex) for writing.
    LinkRecord& at(int index);

private:
    LinkRecord* records_ = nullptr; ///< storage for entries 0..kLastIndex
    int created_ = 0;               ///< entries 0..created_-1 exist
};

} // namespace vantorel
