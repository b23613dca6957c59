#include "linkrecord.h"

#include <cassert>

namespace vantorel {

LinkTable::LinkTable() {
    // Reserving address space only: the pages are not touched until entries
    // are created, so an unused table costs no resident memory.
    records_.reserve(kLastIndex + 1);
}

const LinkRecord& LinkTable::operator[](int index) const {
    static const LinkRecord empty;
    if (index < 0 || static_cast<size_t>(index) >= records_.size())
        return empty;
    return records_[static_cast<size_t>(index)];
}

LinkRecord& LinkTable::at(int index) {
    assert(index >= 0 && index <= kLastIndex);
    while (records_.size() <= static_cast<size_t>(index))
        records_.emplace_back();
    return records_[static_cast<size_t>(index)];
}

} // namespace vantorel
