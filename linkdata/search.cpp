#include "search.h"

#include "codepage/cp936.h"
#include "library.h"
#include "textfile.h"
#include "titlewatch.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vantorel {

namespace {

constexpr bool isAsciiLower(unsigned char byte) {
    return byte >= 'a' && byte <= 'z';
}

constexpr unsigned char foldAscii(unsigned char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte | 0x20) : byte;
}

/// The first place p in [from, to) where byte p equals `first` and byte
/// p + `gap` equals `last`, once `firstMask` and `lastMask` are or-ed into
/// them; `to` when there is none. Byte to - 1 + gap must be readable. With a
/// wanted byte a-z and its mask 0x20 this finds the letter in either case
/// and nothing else. Testing two bytes of a needle passes over far fewer
/// places than testing its first byte alone.
const unsigned char* findEnds(const unsigned char* from, const unsigned char* to, std::size_t gap,
                              unsigned char first, unsigned char firstMask, unsigned char last,
                              unsigned char lastMask) {
#if defined(__SSE2__)
    const __m128i wantedFirst = _mm_set1_epi8(static_cast<char>(first));
    const __m128i wantedLast = _mm_set1_epi8(static_cast<char>(last));
    const __m128i maskFirst = _mm_set1_epi8(static_cast<char>(firstMask));
    const __m128i maskLast = _mm_set1_epi8(static_cast<char>(lastMask));
    for (; to - from >= 16; from += 16) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + gap));
        const __m128i both =
            _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(starts, maskFirst), wantedFirst),
                          _mm_cmpeq_epi8(_mm_or_si128(ends, maskLast), wantedLast));
        const int hits = _mm_movemask_epi8(both);
        if (hits != 0)
            return from + __builtin_ctz(static_cast<unsigned>(hits));
    }
#endif
    for (; from < to; ++from)
        if ((from[0] | firstMask) == first && (from[gap] | lastMask) == last)
            return from;
    return to;
}

/// The first place in [from, to) where the bytes of `needle`, which is not
/// empty, stand; `to` when there is none. With `foldCase`, A-Z in the text
/// count as a-z (`needle` then holds no A-Z).
const unsigned char* find(const unsigned char* from, const unsigned char* to,
                          std::string_view needle, bool foldCase) {
    const std::size_t size = needle.size();
    if (static_cast<std::size_t>(to - from) < size)
        return to;
    const auto* wanted = reinterpret_cast<const unsigned char*>(needle.data());
    const unsigned char* lastStart = to - size;
    const auto maskFor = [&](unsigned char byte) -> unsigned char {
        return foldCase && isAsciiLower(byte) ? 0x20 : 0;
    };
    const unsigned char first = wanted[0];
    const unsigned char last = wanted[size - 1];
    for (;; ++from) {
        from = findEnds(from, lastStart + 1, size - 1, first, maskFor(first), last, maskFor(last));
        if (from > lastStart)
            return to;
        if (!foldCase) {
            if (std::memcmp(from + 1, wanted + 1, size - 1) == 0)
                return from;
        } else {
            std::size_t i = 1;
            while (i < size && foldAscii(from[i]) == wanted[i])
                ++i;
            if (i == size)
                return from;
        }
    }
}

const unsigned char* bytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

/// True when `needle` stands in `text`; with `foldCase`, A-Z in `text` count
/// as a-z (`needle` then holds no A-Z).
bool contains(std::string_view text, std::string_view needle, bool foldCase) {
    if (needle.empty())
        return true;
    const unsigned char* end = bytesOf(text) + text.size();
    return find(bytesOf(text), end, needle, foldCase) != end;
}

bool isAscii(std::string_view text) {
    for (const char byte : text)
        if (static_cast<unsigned char>(byte) >= 0x80)
            return false;
    return true;
}

/// A test of raw titles that passes every title whose lower-case form holds
/// the keyword, so that only the titles it passes need lower-casing.
///
/// A keyword of bytes below 0x80 is looked for whole with A-Z read as a-z;
/// in a title of bytes below 0x80 that is exactly the lower-cased search. In
/// any other keyword, bytes that lower-casing cannot have written must stand
/// in the raw title as they are: a byte after a byte that begins no
/// double-byte lower-case form, other than a-z, and a first byte lower-casing
/// never writes. The longest run of such bytes is looked for.
class KeywordFilter {
public:
    explicit KeywordFilter(const std::string& lowered) : empty_(lowered.empty()) {
        if (isAscii(lowered)) {
            needle_ = lowered;
            foldCase_ = true;
            return;
        }
        const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(lowered[i]); };
        const auto pinned = [&](std::size_t i) {
            return i == 0 ? !cp936::isLoweredByte(byteAt(0))
                          : !cp936::hasLowerForms(byteAt(i - 1)) && !isAsciiLower(byteAt(i));
        };
        std::size_t runStart = 0;
        for (std::size_t i = 0; i <= lowered.size(); ++i) {
            if (i < lowered.size() && pinned(i))
                continue;
            if (i - runStart > needle_.size())
                needle_ = lowered.substr(runStart, i - runStart);
            runStart = i + 1;
        }
    }

    /// False when the lower-cased title cannot hold the keyword.
    bool mayOccur(std::string_view title) const {
        return !empty_ && contains(title, needle_, foldCase_);
    }

    /// True when mayOccur looks for bytes; false when its answer is the same
    /// for every title.
    bool searches() const { return !empty_ && !needle_.empty(); }

    /// The first place in [from, to) where the bytes that mayOccur looks for
    /// stand, or `to`; for a filter that searches.
    const unsigned char* findIn(const unsigned char* from, const unsigned char* to) const {
        return find(from, to, needle_, foldCase_);
    }

    /// How many bytes findIn finds.
    std::size_t needleSize() const { return needle_.size(); }

    /// True when mayOccur's answer for `title` is the answer itself.
    bool exactFor(std::string_view title) const { return foldCase_ && isAscii(title); }

private:
    bool empty_;            // an empty keyword occurs nowhere
    std::string needle_;    // bytes the raw title must hold; empty passes every title
    bool foldCase_ = false; // needle_ is the whole keyword, bytes below 0x80 only
};

/// KeywordFilter::mayOccur for titles that lie in a block of a file, asked
/// in the order of the file. The block is searched ahead once, from one
/// place found to the next, instead of title by title: where the keyword
/// is rare, most titles are passed over with one comparison.
class FilterAhead {
public:
    explicit FilterAhead(const KeywordFilter& filter) : filter_(filter) {}

    /// Starts on the block `bytes`.
    void restart(std::string_view bytes) {
        end_ = bytesOf(bytes) + bytes.size();
        next_ = nullptr;
    }

    /// filter.mayOccur(title), for a title in the block that comes after the
    /// titles asked about before.
    bool mayOccur(std::string_view title) {
        if (!filter_.searches())
            return filter_.mayOccur(title);
        const unsigned char* start = bytesOf(title);
        // next_, found from an earlier title on, is the first place at or
        // after this title's start unless it lies before that start.
        if (next_ == nullptr || next_ < start)
            next_ = filter_.findIn(start, end_);
        return static_cast<std::size_t>(next_ - start) + filter_.needleSize() <= title.size();
    }

private:
    const KeywordFilter& filter_;
    const unsigned char* end_ = nullptr;
    const unsigned char* next_ = nullptr; ///< a place found, or end_; null before a search
};

/// The keywords of a search, lower-cased, with their filters.
class Keywords {
public:
    Keywords(std::string_view first, std::string_view second)
        : firstLower_(cp936::lowerCase(first)), secondLower_(cp936::lowerCase(second)),
          firstFilter_(firstLower_), secondFilter_(secondLower_), both_(!secondLower_.empty()) {}

    /// False when the title cannot be selected; cheap, on the raw title.
    bool mayMatch(std::string_view title) const {
        return firstFilter_.mayOccur(title) && (!both_ || secondFilter_.mayOccur(title));
    }

    /// mayMatch for titles in a block of a file, in the order of the file.
    class Ahead {
    public:
        explicit Ahead(const Keywords& keywords)
            : first_(keywords.firstFilter_), second_(keywords.secondFilter_),
              both_(keywords.both_) {}

        void restart(std::string_view bytes) {
            first_.restart(bytes);
            second_.restart(bytes);
        }
        bool mayMatch(std::string_view title) {
            return first_.mayOccur(title) && (!both_ || second_.mayOccur(title));
        }

    private:
        FilterAhead first_;
        FilterAhead second_;
        bool both_;
    };

    /// Whether a title that mayMatch is selected: its lower-case form holds
    /// the first keyword and the second, when there is one.
    bool matches(std::string_view title, std::string& scratch) const {
        if (firstFilter_.exactFor(title) && (!both_ || secondFilter_.exactFor(title)))
            return true;
        cp936::lowerCaseInto(title, scratch);
        return Occurs(firstLower_, scratch) && (!both_ || Occurs(secondLower_, scratch));
    }

private:
    std::string firstLower_;
    std::string secondLower_;
    KeywordFilter firstFilter_;
    KeywordFilter secondFilter_;
    bool both_;
};

/// Appends record `index` of the library to the results at LabelCursor.
void addResult(LinkState& state, std::int32_t index) {
    const LinkRecord& record = state.LibraryTable[index];
    state.ResultTable.set(state.LabelCursor, &LinkRecord::Title, record.Title);
    state.ResultTable.set(state.LabelCursor, &LinkRecord::Address, record.Address);
    ++state.LabelCursor;
}

/// Notes the records whose titles match while the library is read: each
/// title is tested right after it was read, while its bytes are still at
/// hand, so that the selection afterwards only copies.
class Matches final : public TitleWatch {
public:
    explicit Matches(const Keywords& keywords) : keywords_(keywords), ahead_(keywords) {}

    void blockRead(std::string_view bytes) override {
        block_ = bytes;
        ahead_.restart(bytes);
    }
    bool wants(std::string_view title) override {
        const bool inBlock =
            std::less_equal<>{}(block_.data(), title.data()) &&
            std::less_equal<>{}(title.data() + title.size(), block_.data() + block_.size());
        return (inBlock ? ahead_.mayMatch(title) : keywords_.mayMatch(title)) &&
               keywords_.matches(title, scratch_);
    }
    void note(std::int32_t index) override { indexes.push_back(index); }

    std::vector<std::int32_t> indexes; ///< in library order

private:
    const Keywords& keywords_;
    Keywords::Ahead ahead_;
    std::string_view block_; // the block read last
    std::string scratch_;    // the lower-cased title, where one is needed
};

} // namespace

bool Occurs(std::string_view keyword, std::string_view text) {
    return !keyword.empty() && text.find(keyword) != std::string_view::npos;
}

void SelectByKeywords(LinkState& state, std::string_view first, std::string_view second) {
    const Keywords keywords(first, second);
    std::string scratch; // the lower-cased title, where one is needed
    state.LabelCursor = 1;
    const std::int32_t libraryCount = state.ListCount;
    for (state.RecordCursor = 1; state.RecordCursor <= libraryCount; ++state.RecordCursor) {
        const std::string_view title = state.LibraryTable[state.RecordCursor].Title;
        if (keywords.mayMatch(title) && keywords.matches(title, scratch))
            addResult(state, state.RecordCursor);
    }
    state.RecordCursor = 1;
    state.ListCount = state.LabelCursor - 1;
}

void SearchLibrary(LinkState& state, std::string_view first, std::string_view second) {
    // LoadCatalog, LoadLibrary and SelectByKeywords, but with each title
    // tested as the library is read; the selection then copies the records
    // that matched, and leaves the counters as SelectByKeywords would.
    const Keywords keywords(first, second);
    Matches matches(keywords);
    LoadCatalog(state);
    LoadLibraryWatched(state, &matches);
    state.LabelCursor = 1;
    for (const std::int32_t index : matches.indexes)
        addResult(state, index);
    state.RecordCursor = 1;
    state.ListCount = state.LabelCursor - 1;
}

} // namespace vantorel
