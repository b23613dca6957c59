#pragma once

#include <cassert>

namespace vantorel {

class LinkTable;

/// The loan of one table's arena bytes to another: the borrower's texts view
/// the lender's bytes instead of holding copies (see LinkTable::share).
///
/// Every table has one Lender end and one Borrower end. A Borrower is linked
/// to at most one Lender and that Lender to it alone, and the two ends always
/// point at each other: only link() and unlink() change them, and both change
/// the two ends together. link() asserts that neither end is linked yet, so
/// that a table cannot drop a loan without first copying the texts it
/// borrowed (LinkTable::stopBorrowing is where both happen).
class TextLoan {
public:
    TextLoan() = delete;

    class Borrower;

    /// A table's end as lender.
    class Lender {
    public:
        explicit Lender(LinkTable& table) : table_(table) {}
        ~Lender() { assert(borrower_ == nullptr); }
        Lender(const Lender&) = delete;
        Lender& operator=(const Lender&) = delete;

        /// The table that views this table's arenas, or null.
        inline LinkTable* borrower() const;

        /// The borrower may view arena 0 (1) since that arena's last reset.
        bool lent[2] = {};

    private:
        friend class Borrower;
        LinkTable& table_;
        Borrower* borrower_ = nullptr;
    };

    /// A table's end as borrower.
    class Borrower {
    public:
        explicit Borrower(LinkTable& table) : table_(table) {}
        ~Borrower() { assert(lender_ == nullptr); }
        Borrower(const Borrower&) = delete;
        Borrower& operator=(const Borrower&) = delete;

        /// The table whose arenas this table's texts view, or null.
        LinkTable* lender() const { return lender_ != nullptr ? &lender_->table_ : nullptr; }

        /// Starts the loan from `lender`; neither end may be linked.
        void link(Lender& lender) {
            assert(lender_ == nullptr && lender.borrower_ == nullptr && &lender.table_ != &table_);
            lender_ = &lender;
            lender.borrower_ = this;
        }

        /// Ends the loan; the borrower's texts view the lender no more.
        void unlink() {
            if (lender_ == nullptr)
                return;
            lender_->borrower_ = nullptr;
            lender_ = nullptr;
            viewsBelow = 0;
        }

        /// Texts of entries from this index on view no lender.
        int viewsBelow = 0;

    private:
        friend class Lender;
        LinkTable& table_;
        Lender* lender_ = nullptr;
    };
};

LinkTable* TextLoan::Lender::borrower() const {
    return borrower_ != nullptr ? &borrower_->table_ : nullptr;
}

} // namespace vantorel
