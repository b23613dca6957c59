#pragma once

#include "linkrecord.h"
#include "textloan.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace vantorel {

/// A table of link records indexed 1..LinkTable::kLastIndex; index 0 is never used.
///
/// The table behaves as a fixed array that exists from start to end, but it
/// only touches memory for entries that have been written: the storage is
/// reserved once for all entries (so it never moves) and entries come into
/// being on their first write. Entries that were never written read as empty.
///
/// Who owns the texts' bytes, and for how long:
/// - A load (a Fill) reads its files whole into the table's current arena
///   and makes the records views of their lines; nothing is copied line by
///   line. Those bytes live until the end of the table's next load.
/// - A load writes into the other arena, the spare, so that the records it
///   does not overwrite (those above the new count) still read as before
///   while it runs. When it ends, their texts that still view the old arena
///   are copied into the table's TextStore, and so are a borrower's (below);
///   the old arena then holds no text and becomes the spare, keeping as many
///   pages as this load took for the next one.
/// - Texts set one by one are copies in the TextStore, which stays within
///   about twice the bytes of the texts it holds (see compactTextsIfWasteful).
/// - A table may view the texts of another table, its lender, as the results
///   of a search view the library's (share): one lender and one borrower at
///   a time. The borrowed texts get copies when the lender's next load ends,
///   when the borrower moves to another lender, or when either table goes.
class LinkTable {
public:
    static constexpr int kLastIndex = 100000;
    using Field = LinkText LinkRecord::*;

    LinkTable();
    ~LinkTable();
    LinkTable(const LinkTable&) = delete;
    LinkTable& operator=(const LinkTable&) = delete;

    /// Entry `index` for reading; an entry never written is an empty record.
    const LinkRecord& operator[](int index) const;

    /// Makes text `field` of entry `index` (0..kLastIndex) hold a copy of
    /// `bytes`, which may view any text, of this table or another.
    void set(int index, Field field, std::string_view bytes);

    /// Makes text `field` of entry `index` (0..kLastIndex) hold the bytes of
    /// `text`, a text of table `lender`: a view of the same bytes when they
    /// lie in the files `lender` read, else a copy. A table views one lender
    /// at a time; viewing another copies the texts that viewed the first.
    void share(int index, Field field, LinkTable& lender, const LinkText& text);

    /// Bytes of memory that the table's texts hold (not its entries): what a
    /// load leaves resident. It drops again once later loads need far less.
    std::size_t heldBytes() const;

    /// Throws std::logic_error naming the first rule of the table's memory
    /// that does not hold: every text views bytes that someone keeps (its
    /// store, its current arena, or its lender's lent arena), the loan's ends
    /// agree, the spare arena holds no text, and the entries not created yet
    /// are still zero bytes. Walks every entry created, so it is a check to
    /// run after a load, set or search, never on the program's own path.
    void checkInvariants() const;

    /// One load into the table (linkdata/linktablefill.h, for the readers).
    class Fill;

private:
    /// The memory behind the texts: the entries' pages, the arenas and the
    /// store (linkdata/linktablememory.h); the window's code never sees them.
    struct Memory;

    LinkRecord& entry(int index) {
        if (index >= created_)
            createUpTo(index);
        return records_[index];
    }
    void createUpTo(int index);
    void startArena();
    void endArena();
    void keepUnwrittenTexts();
    /// The arena (0 or 1) that holds `byte`, or -1.
    int arenaHolding(const char* byte) const;
    void borrowFrom(LinkTable& lender);
    void stopBorrowing();
    void keepBorrowedTexts(int arena);
    void compactTextsIfWasteful();

    std::unique_ptr<Memory> memory_;
    LinkRecord* records_ = nullptr;       ///< entries 0..kLastIndex, in memory_
    int created_ = 0;                     ///< entries 0..created_-1 exist
    int current_ = 0;                     ///< the arena of the last load
    bool filling_ = false;                ///< a Fill is open
    bool switched_ = false;               ///< the open Fill has taken its arena
    int writtenBelow_ = 1;                ///< the open Fill wrote every entry 1..writtenBelow_-1
    TextLoan::Lender lending_{*this};     ///< to the table that views this one's arenas
    TextLoan::Borrower borrowing_{*this}; ///< from the table whose arenas texts of this one view
};

} // namespace vantorel
