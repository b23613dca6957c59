// The keyword search: SelectByKeywords over a loaded library, and
// SearchLibrary, which tests each title while the library is read.
//
// Method. A title is selected when its lower-cased form holds the lower-cased
// keyword (and the second one): KeywordFilter answers that for one keyword,
// mostly on the raw title. SearchLibrary goes further: each file lies whole
// in the library's arena, and a NeedleAhead looks for a filter's needle
// through the file from one candidate to the next, ahead of the titles, so
// where a keyword is rare a title costs one comparison: the reader skips
// every title that ends before the end of the next candidate without
// asking (TitleWatch::skips). The needle is found by ByteSearch.
//
// Invariants. Titles are views of their lines in the file's bytes, or of
// those bytes compacted in place (a line with a lone CR: then asRead is
// false and the title is tested on its own, never through the look-ahead);
// the bytes of a title that is as read never change, so a candidate found
// ahead stays true. A candidate counts for a title only when the whole
// needle lies inside it. Empty keywords select nothing. Results share the library's
// bytes (LinkTable::share), which are copied only when a later load of the
// library is about to reuse them.
//
// Why it is built so, and the figures: docs/decisions.md.

#include "search.h"

#include "keywordfilter.h"
#include "library.h"
#include "titlewatch.h"

#include <algorithm>
#include <functional>
#include <string>

namespace vantorel {

namespace {

const unsigned char* bytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

/// The candidates (offsets of one filter's needle) in a file's bytes, for
/// titles asked about in the order of the file. The bytes are searched once,
/// from one candidate to the next, instead of title by title.
class NeedleAhead {
public:
    static constexpr std::size_t kNone = std::string_view::npos;

    explicit NeedleAhead(const KeywordFilter& filter) : filter_(filter) {}

    /// Starts on the file's bytes `bytes`.
    void restart(std::string_view bytes) {
        end_ = bytesOf(bytes) + bytes.size();
        next_ = nullptr;
    }

    /// The offset in `title`, which comes after the titles asked about
    /// before, at which the needle first stands whole; kNone when it does
    /// not, and so the title cannot match. 0 for a filter without a needle,
    /// unless it matches nothing.
    std::size_t offsetIn(std::string_view title) {
        const std::optional<ByteSearch>& needle = filter_.needle();
        if (!needle)
            return filter_.matchesNothing() ? kNone : 0;
        const unsigned char* start = bytesOf(title);
        // next_, found from an earlier title on, is the first candidate at
        // or after this title's start unless it lies before that start.
        if (next_ == nullptr || next_ < start)
            next_ = needle->find(start, end_);
        const auto offset = static_cast<std::size_t>(next_ - start);
        return offset + needle->needle().size() <= title.size() ? offset : kNone;
    }

    /// A byte before which no title that comes after the title last asked
    /// about can end and still hold the needle: the end of the last
    /// candidate, as no candidate lies between that title's start and it.
    /// Null when there is no such byte.
    const unsigned char* reach() const {
        return filter_.needle() && next_ != nullptr ? next_ + filter_.needle()->needle().size()
                                                    : nullptr;
    }

private:
    const KeywordFilter& filter_;
    const unsigned char* end_ = nullptr;
    const unsigned char* next_ = nullptr; ///< a candidate, or end_; null before a search
};

/// The keywords of a search: the first, and the second when it is given.
struct Keywords {
    Keywords(std::string_view firstKeyword, std::string_view secondKeyword)
        : first(firstKeyword), second(secondKeyword), both(!second.matchesNothing()) {}

    /// Whether the title's lower-case form holds the keywords.
    bool match(std::string_view title, std::string& scratch) const {
        return first.matches(title, scratch) && (!both || second.matches(title, scratch));
    }

    KeywordFilter first;
    KeywordFilter second;
    bool both;
};

/// Writes the selected records into ResultTable from index 1; finish()
/// leaves the counters as a selection does (LabelCursor the next free
/// index). The results view the library's bytes: ResultTable copies them
/// when the library's next load ends.
class ResultWriter {
public:
    explicit ResultWriter(LinkState& state) : state_(state) {}

    /// Appends library record `index` to the results.
    void add(std::int32_t index) {
        const LinkRecord& record = state_.LibraryTable[index];
        LinkTable& results = state_.ResultTable;
        results.share(next_, &LinkRecord::Title, state_.LibraryTable, record.Title);
        results.share(next_, &LinkRecord::Address, state_.LibraryTable, record.Address);
        ++next_;
    }

    void finish() {
        state_.LabelCursor = next_;
        state_.RecordCursor = 1;
        state_.ListCount = next_ - 1;
    }

private:
    LinkState& state_;
    std::int32_t next_ = 1;
};

/// Writes the records whose titles match into the results while the
/// library is read: each title is tested right after it was read, and a
/// record that matches is written as soon as it is complete, while its
/// bytes and its entry are still in the cache.
class Selection final : public TitleWatch {
public:
    Selection(const Keywords& keywords, ResultWriter& results)
        : keywords_(keywords), first_(keywords.first), second_(keywords.second), results_(results) {
    }

    void fileRead(std::string_view bytes) override {
        first_.restart(bytes);
        second_.restart(bytes);
        passOverTitlesEndingBefore(nullptr);
    }
    bool wants(std::string_view title, bool asRead) override {
        if (!asRead)
            return keywords_.match(title, scratch_);
        const std::size_t firstOffset = first_.offsetIn(title);
        const std::size_t secondOffset =
            firstOffset != NeedleAhead::kNone && keywords_.both ? second_.offsetIn(title) : 0;
        // Where the keyword is rare, the titles up to the next candidate are
        // skipped by the reader without asking; a title must hold both
        // needles, so the later reach counts.
        const unsigned char* reach =
            std::max(first_.reach(), keywords_.both ? second_.reach() : nullptr, std::less<>{});
        passOverTitlesEndingBefore(reinterpret_cast<const char*>(reach));
        return firstOffset != NeedleAhead::kNone && secondOffset != NeedleAhead::kNone &&
               keywords_.first.matchesAt(title, firstOffset, scratch_) &&
               (!keywords_.both || keywords_.second.matchesAt(title, secondOffset, scratch_));
    }
    void note(std::int32_t index) override { results_.add(index); }

private:
    const Keywords& keywords_;
    NeedleAhead first_;
    NeedleAhead second_;
    ResultWriter& results_;
    std::string scratch_; // the lower-cased title, where one is needed
};

} // namespace

void SelectByKeywords(LinkState& state, std::string_view first, std::string_view second) {
    const Keywords keywords(first, second);
    std::string scratch; // the lower-cased title, where one is needed
    ResultWriter results(state);
    const std::int32_t libraryCount = state.ListCount;
    for (std::int32_t record = 1; record <= libraryCount; ++record) {
        const std::string_view title = state.LibraryTable[record].Title;
        if (keywords.match(title, scratch))
            results.add(record);
    }
    results.finish(); // RecordCursor 1, LabelCursor the next free index
}

void SearchLibrary(LinkState& state, std::string_view first, std::string_view second) {
    // LoadCatalog, LoadLibrary and SelectByKeywords, but with each title
    // tested as the library is read and the results written as it goes;
    // the counters end as SelectByKeywords leaves them.
    const Keywords keywords(first, second);
    ResultWriter results(state);
    Selection selection(keywords, results);
    LoadCatalog(state);
    LoadLibraryWatched(state, &selection);
    results.finish();
}

} // namespace vantorel
