#pragma once

// The loading side of LinkTable, for the code that fills tables: the
// readers of linkdata/. The window's code includes linktable.h only.

#include "linktable.h"
#include "linktablememory.h"

#include <cassert>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace vantorel {

/// One load into the table, from its start to its end (also by an
/// exception). Fills nest: a Fill made while another one of the same table
/// is open is part of it.
class LinkTable::Fill {
public:
    explicit Fill(LinkTable& table);
    ~Fill();
    Fill(const Fill&) = delete;
    Fill& operator=(const Fill&) = delete;

    /// Where the load puts its bytes; the first call of a load makes the
    /// spare arena the load's, forgetting what it held.
    TextArena& arena();

    /// Makes text `field` of entry `index` (0..kLastIndex) view `bytes`,
    /// which lie in arena() or are empty. Throws std::length_error for more
    /// than TextStore::kLongestText bytes, leaving the text as it was.
    void bind(int index, Field field, std::string_view bytes) {
        Memory& memory = *table_.memory_;
        assert(bytes.empty() ||
               (table_.switched_ && memory.arenas[table_.current_].holds(bytes.data())));
        if (bytes.size() > TextStore::kLongestText)
            throw std::length_error("Line too long");
        LinkText& text = table_.entry(index).*field;
        memory.texts.letGo(text);
        text.data_ = bytes.data();
        text.size_ = static_cast<std::uint32_t>(bytes.size());
    }

    /// Entry `index` has all its texts written by this load.
    void complete(int index) {
        if (index == table_.writtenBelow_)
            ++table_.writtenBelow_;
    }

private:
    LinkTable& table_;
    bool outermost_;
};

} // namespace vantorel
