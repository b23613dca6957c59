#include "linkrecord.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <type_traits>

namespace vantorel {

namespace {

// The first 455 entries lie in ordinary pages, so that a short table (a
// home list, a catalog, a few results) costs a few pages only. Past them a
// large page is worth it: where the first touch of a page is dear, as in
// virtual machines, one large page costs about as much as nine small ones
// (ordinary pages of 64 KiB made a search of a large library 3 % slower).
constexpr std::size_t kOrdinaryPart = 16 * 1024;
constexpr std::size_t kStorageSize = (LinkTable::kLastIndex + 1) * sizeof(LinkRecord);
constexpr int kLongestRun = 1024; // entries created at once, at most 36 KiB

// An arena keeps the memory of the load before last for the next load, up
// to twice what the last load took: a library read again and again reuses
// its pages, while the pages of an unusually large one go back to the
// system once two later loads needed far less.
constexpr std::size_t kArenaKeptAtLeast = 2 * 1024 * 1024;

constexpr LinkTable::Field kFields[] = {&LinkRecord::Title, &LinkRecord::Address,
                                        &LinkRecord::Spare};

} // namespace

// Entries are never destroyed one by one: their texts' bytes belong to the
// table. Nor are they constructed: see createUpTo.
static_assert(std::is_trivially_destructible_v<LinkRecord> &&
              std::is_trivially_default_constructible_v<LinkRecord>);

LinkTable::LinkTable()
    : storage_(kStorageSize, kOrdinaryPart),
      records_(reinterpret_cast<LinkRecord*>(storage_.data())) {}

LinkTable::~LinkTable() {
    stopBorrowing();
    if (borrower_ != nullptr)
        borrower_->stopBorrowing();
}

const LinkRecord& LinkTable::operator[](int index) const {
    static const LinkRecord empty{};
    if (index < 0 || index >= created_)
        return empty;
    return records_[index];
}

void LinkTable::createUpTo(int index) {
    assert(index >= 0 && index <= kLastIndex);
    // Entries come into being in runs that double up to kLongestRun, so that
    // a table filled entry by entry calls here seldom, and the ordinary
    // pages a run needs become resident in one call.
    const int last =
        std::min(kLastIndex, std::max(index, created_ + std::min(created_, kLongestRun)));
    storage_.populate(static_cast<std::size_t>(created_) * sizeof(LinkRecord),
                      static_cast<std::size_t>(last + 1) * sizeof(LinkRecord));
    // Nothing is written: the storage is fresh from the system and never
    // given back, so an entry not created yet still reads as zeros, which
    // is an empty record. (Writing those zeros over again cost a search
    // 3.6 % of its time.) A LinkRecord is an implicit-lifetime type, so the
    // entries exist in the mapped memory as in memory from an allocator.
    created_ = last + 1;
}

void LinkTable::set(int index, Field field, std::string_view bytes) {
    texts_.assign(entry(index).*field, bytes);
}

void LinkTable::share(int index, Field field, LinkTable& lender, const LinkText& text) {
    assert(&lender != this);
    LinkText& mine = entry(index).*field;
    const int arena = text.size_ == 0 ? -1 : lender.arenaHolding(text.data_);
    if (arena < 0) {
        texts_.assign(mine, text.view());
        return;
    }
    if (lender_ != &lender)
        borrowFrom(lender);
    lender.lent_[arena] = true;
    texts_.letGo(mine);
    mine.data_ = text.data_;
    mine.size_ = text.size_;
    borrowedBelow_ = std::max(borrowedBelow_, index + 1);
}

void LinkTable::borrowFrom(LinkTable& lender) {
    stopBorrowing();
    if (lender.borrower_ != nullptr)
        lender.borrower_->stopBorrowing();
    lender_ = &lender;
    lender.borrower_ = this;
}

void LinkTable::stopBorrowing() {
    if (lender_ == nullptr)
        return;
    keepBorrowedTexts(nullptr);
    lender_->borrower_ = nullptr;
    lender_ = nullptr;
}

void LinkTable::keepBorrowedTexts(const TextArena* arena) {
    // `arena` (or, when null, any arena of the lender) is about to be reused
    // or to go: the texts that view it get copies of their own.
    for (int index = 0; index < std::min(borrowedBelow_, created_); ++index)
        for (const Field field : kFields) {
            LinkText& text = records_[index].*field;
            if (text.size_ != 0 && (arena != nullptr ? arena->holds(text.data_)
                                                     : lender_->arenaHolding(text.data_) >= 0))
                texts_.assign(text, text.view());
        }
    if (arena == nullptr)
        borrowedBelow_ = 0;
}

std::size_t LinkTable::heldBytes() const {
    return texts_.heldBytes() + arenas_[0].heldBytes() + arenas_[1].heldBytes();
}

void LinkTable::startArena() {
    const std::size_t lastLoad = arenas_[current_].used();
    current_ = 1 - current_;
    if (borrower_ != nullptr && lent_[current_])
        borrower_->keepBorrowedTexts(&arenas_[current_]);
    lent_[current_] = false;
    arenas_[current_].reset(std::max(2 * lastLoad, kArenaKeptAtLeast));
    switched_ = true;
}

void LinkTable::keepUnwrittenTexts() {
    // Entries 1..writtenBelow_-1 view the new arena or are empty; the rest
    // may still view the arena of the load before, which the next load reuses.
    const TextArena& old = arenas_[1 - current_];
    for (int index = std::max(writtenBelow_, 0); index < created_; ++index)
        for (const Field field : kFields) {
            LinkText& text = records_[index].*field;
            if (text.size_ != 0 && old.holds(text.data_))
                texts_.assign(text, text.view());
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
        table_.keepUnwrittenTexts();
    table_.filling_ = false;
}

TextArena& LinkTable::Fill::arena() {
    if (!table_.switched_)
        table_.startArena();
    return table_.arenas_[table_.current_];
}

} // namespace vantorel
