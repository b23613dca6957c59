#include "linktable.h"

#include "linktablefill.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace vantorel {

namespace {

// The first 455 entries lie in ordinary pages, so that a short table (a
// home list, a catalog, a few results) costs a few pages only. Past them a
// huge page is worth it: where a page fault is dear, as in virtual
// machines, one huge page costs about as much as nine small ones
// (docs/decisions.md).
constexpr std::size_t kOrdinaryPart = 16 * 1024;
constexpr std::size_t kStorageSize = (LinkTable::kLastIndex + 1) * sizeof(LinkRecord);

constexpr LinkTable::Field kFields[] = {&LinkRecord::Title, &LinkRecord::Address,
                                        &LinkRecord::Spare};

} // namespace

// Entries are never destroyed one by one: their texts' bytes belong to the
// table. Nor are they constructed: see createUpTo.
static_assert(std::is_trivially_destructible_v<LinkRecord> &&
              std::is_trivially_default_constructible_v<LinkRecord>);

LinkTable::Memory::Memory() : entries(kStorageSize, kOrdinaryPart) {}

LinkTable::LinkTable()
    : memory_(std::make_unique<Memory>()),
      records_(reinterpret_cast<LinkRecord*>(memory_->entries.data())) {}

LinkTable::~LinkTable() {
    stopBorrowing();
    if (LinkTable* borrower = lending_.borrower())
        borrower->stopBorrowing();
}

const LinkRecord& LinkTable::operator[](int index) const {
    static const LinkRecord empty{};
    if (index < 0 || index >= created_)
        return empty;
    return records_[index];
}

void LinkTable::createUpTo(int index) {
    assert(index >= 0 && index <= kLastIndex);
    // Nothing is written: the entries' PageReservation reads as zeros until
    // written and is const, so never given back, and all-zero bytes are an
    // empty record. A LinkRecord is an implicit-lifetime type: the entries
    // exist in the mapped memory as in memory from an allocator. (Writing
    // those zeros over again costs a search 2 to 8 % of its processor time.)
    assert(std::all_of(reinterpret_cast<const char*>(records_ + created_),
                       reinterpret_cast<const char*>(records_ + index + 1),
                       [](char byte) { return byte == 0; }));
    created_ = index + 1;
}

void LinkTable::set(int index, Field field, std::string_view bytes) {
    memory_->texts.assign(entry(index).*field, bytes);
    compactTextsIfWasteful();
}

void LinkTable::compactTextsIfWasteful() {
    if (!memory_->texts.wasteful())
        return;
    // The texts the store still holds are copied into a fresh one, side by
    // side; the old store's chunks then go back whole. A compaction copies
    // at most the bytes written since the one before, so its cost is
    // spread over those writes.
    TextStore fresh;
    for (int index = 0; index < created_; ++index)
        for (const Field field : kFields) {
            LinkText& text = records_[index].*field;
            if (memory_->texts.holds(text))
                fresh.assign(text, text.view());
        }
    memory_->texts.swap(fresh);
}

void LinkTable::share(int index, Field field, LinkTable& lender, const LinkText& text) {
    assert(&lender != this);
    LinkText& mine = entry(index).*field;
    const int arena = text.size_ == 0 ? -1 : lender.arenaHolding(text.data_);
    if (arena < 0) {
        memory_->texts.assign(mine, text.view());
        compactTextsIfWasteful();
        return;
    }
    if (borrowing_.lender() != &lender)
        borrowFrom(lender);
    lender.lending_.lent[arena] = true;
    memory_->texts.letGo(mine);
    mine.data_ = text.data_;
    mine.size_ = text.size_;
    borrowing_.viewsBelow = std::max(borrowing_.viewsBelow, index + 1);
}

void LinkTable::borrowFrom(LinkTable& lender) {
    stopBorrowing();
    if (LinkTable* other = lender.lending_.borrower())
        other->stopBorrowing();
    borrowing_.link(lender.lending_);
}

void LinkTable::stopBorrowing() {
    if (borrowing_.lender() == nullptr)
        return;
    keepBorrowedTexts(-1);
    borrowing_.unlink();
}

int LinkTable::arenaHolding(const char* byte) const {
    const TextArena* arenas = memory_->arenas;
    return arenas[current_].holds(byte)       ? current_
           : arenas[1 - current_].holds(byte) ? 1 - current_
                                              : -1;
}

void LinkTable::keepBorrowedTexts(int arena) {
    // The lender's arena `arena` (or, when -1, any of its arenas) is about
    // to become its spare or to go: the texts that view it get copies of
    // their own.
    const LinkTable& lender = *borrowing_.lender();
    const TextArena& lent = lender.memory_->arenas[arena < 0 ? 0 : arena];
    for (int index = 0; index < std::min(borrowing_.viewsBelow, created_); ++index)
        for (const Field field : kFields) {
            LinkText& text = records_[index].*field;
            if (text.size_ != 0 &&
                (arena >= 0 ? lent.holds(text.data_) : lender.arenaHolding(text.data_) >= 0))
                memory_->texts.assign(text, text.view());
        }
    compactTextsIfWasteful();
}

void LinkTable::checkInvariants() const {
    const auto require = [](bool holds, const char* rule) {
        if (!holds)
            throw std::logic_error(std::string("LinkTable: ") + rule);
    };
    require(created_ >= 0 && created_ <= kLastIndex + 1, "created_ lies outside the entries");
    require(current_ == 0 || current_ == 1, "current_ names no arena");
    require(writtenBelow_ >= 1, "writtenBelow_ is below 1");
    if (created_ <= kLastIndex) {
        static constexpr char kZeros[sizeof(LinkRecord)] = {};
        require(std::memcmp(&records_[created_], kZeros, sizeof(LinkRecord)) == 0,
                "an entry not created yet is not zero bytes");
    }

    const TextArena* arenas = memory_->arenas;
    const int spare = 1 - current_;
    const LinkTable* lender = borrowing_.lender();
    require(lender == nullptr || lender->lending_.borrower() == this,
            "the lender does not name this table as its borrower");
    const LinkTable* borrower = lending_.borrower();
    require(borrower == nullptr || borrower->borrowing_.lender() == this,
            "the borrower does not name this table as its lender");
    require(lender != nullptr || borrowing_.viewsBelow == 0,
            "the loan's viewsBelow without a lender");
    require(borrowing_.viewsBelow <= created_,
            "the loan's viewsBelow lies past the entries created");
    if (!filling_) {
        require(arenas[spare].used() == 0, "the spare arena holds texts");
        require(!lending_.lent[spare], "the spare arena counts as lent");
    }
    require(memory_->texts.liveBytes() <= memory_->texts.heldBytes(),
            "the store holds fewer bytes than its texts");

    for (int index = 0; index < created_; ++index)
        for (const Field field : kFields) {
            const LinkText& text = records_[index].*field;
            if (text.size_ == 0 || memory_->texts.holds(text))
                continue;
            const char* last = text.data_ + text.size_ - 1;
            const int own = arenaHolding(text.data_);
            if (own >= 0) {
                require(arenas[own].holds(last), "a text runs past the end of its arena chunk");
                require(own == current_ || filling_, "a text views the spare arena");
                continue;
            }
            require(lender != nullptr, "a text views bytes that no one keeps");
            require(index < borrowing_.viewsBelow,
                    "a borrowed text lies at or past the loan's viewsBelow");
            const int lent = lender->arenaHolding(text.data_);
            require(lent >= 0, "a text views bytes that no one keeps");
            require(lender->memory_->arenas[lent].holds(last),
                    "a borrowed text runs past the end of its arena chunk");
            require(lender->lending_.lent[lent], "a text views a lender's arena not marked lent");
        }
}

std::size_t LinkTable::heldBytes() const {
    return memory_->texts.heldBytes() + memory_->arenas[0].heldBytes() +
           memory_->arenas[1].heldBytes();
}

void LinkTable::startArena() {
    // The spare arena holds no text (see endArena): its pages are reused.
    current_ = 1 - current_;
    assert(!lending_.lent[current_]);
    memory_->arenas[current_].reset(SIZE_MAX);
    switched_ = true;
}

void LinkTable::endArena() {
    // The texts that still view the arena of the load before get copies,
    // the borrower's too, and the arena becomes the spare: it keeps as many
    // bytes as this load took, so that a library read again and again
    // reuses its pages, while the pages of an unusually large load go back
    // to the system after the next, smaller one.
    keepUnwrittenTexts();
    const int spare = 1 - current_;
    if (LinkTable* borrower = lending_.borrower(); borrower != nullptr && lending_.lent[spare])
        borrower->keepBorrowedTexts(spare);
    lending_.lent[spare] = false;
    memory_->arenas[spare].reset(memory_->arenas[current_].used());
}

void LinkTable::keepUnwrittenTexts() {
    // Entries 1..writtenBelow_-1 view the new arena or are empty; the rest
    // may still view the arena of the load before, which the next load reuses.
    const TextArena& old = memory_->arenas[1 - current_];
    for (int index = std::max(writtenBelow_, 0); index < created_; ++index)
        for (const Field field : kFields) {
            LinkText& text = records_[index].*field;
            if (text.size_ != 0 && old.holds(text.data_))
                memory_->texts.assign(text, text.view());
        }
}

LinkTable::Fill::Fill(LinkTable& table) : table_(table), outermost_(!table.filling_) {
    if (!outermost_)
        return;
    table_.filling_ = true;
    table_.switched_ = false;
    table_.writtenBelow_ = 1;
}

LinkTable::Fill::~Fill() {
    if (!outermost_)
        return;
    if (table_.switched_)
        table_.endArena();
    table_.compactTextsIfWasteful(); // the load let go of the texts it overwrote
    table_.filling_ = false;
}

TextArena& LinkTable::Fill::arena() {
    if (!table_.switched_)
        table_.startArena();
    return table_.memory_->arenas[table_.current_];
}

} // namespace vantorel
