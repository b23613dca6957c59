// The keyword search: SelectByKeywords over a loaded library, and
// SearchLibrary, which tests each title while the library is read.
//
// Method. A title is selected when its lower-cased form holds the lower-cased
// keyword (and the second one). Lower-casing every title would cost a copy
// per title, so a KeywordFilter first tests the raw title: an ASCII keyword
// is looked for with A-Z read as a-z (exact for an ASCII title); any other
// keyword by its longest run of bytes that lower-casing cannot have written
// (a byte after a byte that begins no double-byte lower-case form, other
// than a-z, and a first byte that lower-casing never writes). Only titles it
// passes are lower-cased and tested plainly. SearchLibrary goes further: each
// file lies whole in the library's arena, and FilterAhead looks for the
// filter's bytes through the file from one place found to the next, ahead of
// the titles, so where a keyword is rare a title costs one comparison: the
// reader passes over every title that ends before the end of the next place
// found without asking (TitleWatch::skips).
// Places are found with a SIMD test of the needle's first and last bytes
// (findEnds: SSE2 steps of 16 bytes, findEndsAvx2: steps of 32 where the
// processor has AVX2, see vectorscan.h) and then compared; when the comparisons cost more than a
// few times the bytes passed (a needle like "aaa...b...aaa" in a title of "a"s), the rest is
// searched in linear time (KMP with case folding, or memmem's two-way algorithm), so a search stays
// linear in the bytes read.
//
// Invariants. Titles are views of their lines in the file's bytes, or of
// those bytes compacted in place (a line with a lone CR: then asRead is
// false and the title is tested on its own, never through the look-ahead);
// the bytes of a title that is as read never change, so a place found ahead
// stays true. A found place counts for a title only when the whole needle
// lies inside it. Empty keywords select nothing. Results share the library's
// bytes (LinkTable::share), which are copied only when the library's next
// load ends.
//
// Decided by: vantorel-benchmarks (BM_Search*), bench/compare.sh (whole
// process against grep) and vantorel-windowbench (BM_EnterToList). Must
// stay green: linkdata_tests, above all search_reference_test (the plain
// definition computed apart), search_test and badinput_test (OddKeywords),
// and the search fuzz target; the first and the fuzz target run both kinds
// of steps.

#include "search.h"

#include "codepage/cp936.h"
#include "library.h"
#include "titlewatch.h"
#include "vectorscan.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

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
/// places than testing its first byte alone. Without kMasked both masks
/// are 0 (a needle that is not ASCII) and the steps skip the or.
template <bool kMasked>
const unsigned char* findEnds(const unsigned char* from, const unsigned char* to, std::size_t gap,
                              unsigned char first, unsigned char firstMask, unsigned char last,
                              unsigned char lastMask) {
#if defined(__SSE2__)
    const __m128i wantedFirst = _mm_set1_epi8(static_cast<char>(first));
    const __m128i wantedLast = _mm_set1_epi8(static_cast<char>(last));
    const __m128i maskFirst = _mm_set1_epi8(static_cast<char>(firstMask));
    const __m128i maskLast = _mm_set1_epi8(static_cast<char>(lastMask));
    for (; to - from >= 16; from += 16) {
        __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + gap));
        if constexpr (kMasked) {
            starts = _mm_or_si128(starts, maskFirst);
            ends = _mm_or_si128(ends, maskLast);
        }
        const __m128i both =
            _mm_and_si128(_mm_cmpeq_epi8(starts, wantedFirst), _mm_cmpeq_epi8(ends, wantedLast));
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

#if defined(VANTOREL_AVX2_SCANS)
/// findEnds in 32-byte steps, for processors with AVX2.
template <bool kMasked>
__attribute__((target("avx2"))) const unsigned char*
findEndsAvx2(const unsigned char* from, const unsigned char* to, std::size_t gap,
             unsigned char first, unsigned char firstMask, unsigned char last,
             unsigned char lastMask) {
    const __m256i wantedFirst = _mm256_set1_epi8(static_cast<char>(first));
    const __m256i wantedLast = _mm256_set1_epi8(static_cast<char>(last));
    const __m256i maskFirst = _mm256_set1_epi8(static_cast<char>(firstMask));
    const __m256i maskLast = _mm256_set1_epi8(static_cast<char>(lastMask));
    for (; to - from >= 32; from += 32) {
        __m256i starts = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
        __m256i ends = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + gap));
        if constexpr (kMasked) {
            starts = _mm256_or_si256(starts, maskFirst);
            ends = _mm256_or_si256(ends, maskLast);
        }
        const __m256i both = _mm256_and_si256(_mm256_cmpeq_epi8(starts, wantedFirst),
                                              _mm256_cmpeq_epi8(ends, wantedLast));
        const auto hits = static_cast<std::uint32_t>(_mm256_movemask_epi8(both));
        if (hits != 0)
            return from + __builtin_ctz(hits);
    }
    return findEnds<kMasked>(from, to, gap, first, firstMask, last, lastMask);
}
#endif

/// findEnds with the kind of steps this processor runs best.
const unsigned char* findEndsHere(const unsigned char* from, const unsigned char* to,
                                  std::size_t gap, unsigned char first, unsigned char firstMask,
                                  unsigned char last, unsigned char lastMask) {
    const bool masked = (firstMask | lastMask) != 0;
#if defined(VANTOREL_AVX2_SCANS)
    if (vectorscan::useAvx2())
        return masked ? findEndsAvx2<true>(from, to, gap, first, firstMask, last, lastMask)
                      : findEndsAvx2<false>(from, to, gap, first, firstMask, last, lastMask);
#endif
    return masked ? findEnds<true>(from, to, gap, first, firstMask, last, lastMask)
                  : findEnds<false>(from, to, gap, first, firstMask, last, lastMask);
}

/// The first place in [from, to) where `needle` stands, in linear time
/// (Knuth-Morris-Pratt); with `foldCase`, A-Z in the text count as a-z.
const unsigned char* findLinear(const unsigned char* from, const unsigned char* to,
                                std::string_view needle, bool foldCase) {
    if (!foldCase) {
        const void* found =
            ::memmem(from, static_cast<std::size_t>(to - from), needle.data(), needle.size());
        return found ? static_cast<const unsigned char*>(found) : to;
    }
    const auto* wanted = reinterpret_cast<const unsigned char*>(needle.data());
    const std::size_t size = needle.size();
    std::vector<std::size_t> fallback(size + 1, 0); // longest proper border of wanted[0..i)
    for (std::size_t i = 1, border = 0; i < size; ++i) {
        while (border > 0 && wanted[i] != wanted[border])
            border = fallback[border];
        if (wanted[i] == wanted[border])
            ++border;
        fallback[i + 1] = border;
    }
    for (std::size_t matched = 0; from < to; ++from) {
        const unsigned char byte = foldAscii(*from);
        while (matched > 0 && byte != wanted[matched])
            matched = fallback[matched];
        if (byte == wanted[matched] && ++matched == size)
            return from + 1 - size;
    }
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
    // Bytes compared after the prefilter, against a budget that grows with
    // the bytes passed: past it, the prefilter is not ruling places out.
    const unsigned char* const start = from;
    std::size_t compared = 0;
    for (;; ++from) {
        from =
            findEndsHere(from, lastStart + 1, size - 1, first, maskFor(first), last, maskFor(last));
        if (from > lastStart)
            return to;
        std::size_t i = 1;
        if (!foldCase) {
            if (std::memcmp(from + 1, wanted + 1, size - 1) == 0)
                return from;
            i = size; // memcmp may have looked at all of them
        } else {
            while (i < size && foldAscii(from[i]) == wanted[i])
                ++i;
            if (i == size)
                return from;
        }
        compared += i;
        if (compared > 4 * static_cast<std::size_t>(from - start) + 2 * size + 256)
            return findLinear(from + 1, to, needle, foldCase);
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

/// True when the byte at `at` is an A-Z that is the second byte of a
/// double-byte character, as lower-casing parses [begin, ...): so when an odd
/// number of bytes 0x81-0xFE stands right before it (the byte before those
/// ends a character, whatever it is).
bool isSecondByteCapital(const unsigned char* begin, const unsigned char* at) {
    if (*at < 'A' || *at > 'Z')
        return false;
    std::size_t leads = 0;
    for (const unsigned char* before = at;
         before != begin && before[-1] >= 0x81 && before[-1] <= 0xFE; --before)
        ++leads;
    return leads % 2 == 1;
}

/// True when lower-casing the title [begin, end) may change a byte of the
/// place [from, to) inside it: when a character that overlaps the place is
/// an A-Z or begins with a lead byte of double-byte lower-case forms. The
/// characters are found as isSecondByteCapital finds them.
bool lowerCasingMayChange(const unsigned char* begin, const unsigned char* end,
                          const unsigned char* from, const unsigned char* to) {
    const auto isLead = [](unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; };
    std::size_t leads = 0;
    for (const unsigned char* before = from; before != begin && isLead(before[-1]); --before)
        ++leads;
    for (const unsigned char* at = leads % 2 == 1 ? from - 1 : from; at < to;) {
        if (isLead(*at) && at + 1 < end) {
            if (cp936::hasLowerForms(*at))
                return true;
            at += 2;
        } else {
            if (*at >= 'A' && *at <= 'Z')
                return true;
            ++at;
        }
    }
    return false;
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
    explicit KeywordFilter(const std::string& lowered)
        : empty_(lowered.empty()), lowered_(lowered) {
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
            if (i - runStart > needle_.size()) {
                needle_ = lowered.substr(runStart, i - runStart);
                needleOffset_ = runStart;
            }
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

    /// True when the keyword is ASCII: then occursIn answers exactly.
    bool isAsciiKeyword() const { return foldCase_; }

    /// For an ASCII keyword: whether the lower-cased title holds it, found in
    /// the raw title, where no place before byte `from` holds it. Lower-casing
    /// turns a byte below 0x80 into a-z only when it is an A-Z on its own,
    /// never the second byte of a double-byte character; such a byte can
    /// only be the first of a place found (the byte before it is a lead
    /// byte, above 0x7F), so a place counts unless its first byte is an A-Z
    /// second byte.
    bool occursIn(std::string_view title, std::size_t from = 0) const {
        if (empty_)
            return false;
        const unsigned char* begin = bytesOf(title);
        const unsigned char* end = begin + title.size();
        for (const unsigned char* at = begin + from;; ++at) {
            at = find(at, end, needle_, true);
            if (at == end)
                return false;
            if (!isSecondByteCapital(begin, at))
                return true;
        }
    }

    /// True when the lower-cased title [begin, end) surely holds the keyword
    /// because the bytes that mayOccur looks for stand whole in it at `at`;
    /// false when that is not known. An ASCII keyword's place counts as in
    /// occursIn. Any other keyword counts when the raw title holds the whole
    /// lower-cased keyword around that place and lower-casing leaves those
    /// bytes as they are, which spares lower-casing the title.
    bool confirms(const unsigned char* begin, const unsigned char* end,
                  const unsigned char* at) const {
        if (foldCase_)
            return !isSecondByteCapital(begin, at);
        if (static_cast<std::size_t>(at - begin) < needleOffset_)
            return false;
        const unsigned char* start = at - needleOffset_;
        return static_cast<std::size_t>(end - start) >= lowered_.size() &&
               std::memcmp(start, lowered_.data(), lowered_.size()) == 0 &&
               !lowerCasingMayChange(begin, end, start, start + lowered_.size());
    }

private:
    bool empty_;                   // an empty keyword occurs nowhere
    std::string needle_;           // bytes the raw title must hold; empty passes every title
    bool foldCase_ = false;        // needle_ is the whole keyword, bytes below 0x80 only
    std::string lowered_;          // the whole lower-cased keyword
    std::size_t needleOffset_ = 0; // where needle_ stands in lowered_
};

/// KeywordFilter::mayOccur for titles that lie in a file's bytes, asked in
/// the order of the file. The bytes are searched ahead once, from one place
/// found to the next, instead of title by title: where the keyword is rare,
/// most titles are passed over with one comparison.
class FilterAhead {
public:
    explicit FilterAhead(const KeywordFilter& filter) : filter_(filter) {}

    /// Starts on the file's bytes `bytes`.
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

    /// Where in the title last asked about, which mayOccur, the bytes looked
    /// for stand first (0 for a filter that does not search).
    std::size_t placeIn(std::string_view title) const {
        return filter_.searches() ? static_cast<std::size_t>(next_ - bytesOf(title)) : 0;
    }

    /// A byte before which no title that comes after the title last asked
    /// about can end and still pass mayOccur: the end of the place found
    /// last, as no place lies between that title's start and that place.
    /// Null when there is no such byte.
    const unsigned char* horizon() const {
        return filter_.searches() && next_ != nullptr ? next_ + filter_.needleSize() : nullptr;
    }

    /// KeywordFilter::confirms at that place, for the title last asked
    /// about, which mayOccur.
    bool confirms(std::string_view title) const {
        return filter_.searches() &&
               filter_.confirms(bytesOf(title), bytesOf(title) + title.size(), next_);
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

    /// mayMatch for titles in a file's bytes, in the order of the file.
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

        /// A byte before which no title after the one last asked about can
        /// end and still pass mayMatch; null when there is none.
        const char* horizon() const {
            const unsigned char* first = first_.horizon();
            const unsigned char* second = both_ ? second_.horizon() : nullptr;
            return reinterpret_cast<const char*>(std::max(first, second, std::less<>{}));
        }

        /// Keywords::matches for a title that mayMatch: true at once where
        /// the places found ahead confirm every keyword, else it starts
        /// looking for ASCII keywords where they were found ahead.
        bool matches(const Keywords& keywords, std::string_view title, std::string& scratch) {
            if (first_.confirms(title) && (!both_ || second_.confirms(title)))
                return true;
            return keywords.matches(title, scratch, first_.placeIn(title),
                                    both_ ? second_.placeIn(title) : 0);
        }

    private:
        FilterAhead first_;
        FilterAhead second_;
        bool both_;
    };

    /// Whether a title that mayMatch is selected: its lower-case form holds
    /// the first keyword and the second, when there is one. An ASCII keyword
    /// stands nowhere in the raw title before `firstFrom` (`secondFrom`).
    bool matches(std::string_view title, std::string& scratch, std::size_t firstFrom = 0,
                 std::size_t secondFrom = 0) const {
        // ASCII keywords are tested on the raw title; any other keyword on
        // the title's lower-case form, made once.
        if (firstFilter_.isAsciiKeyword() && (!both_ || secondFilter_.isAsciiKeyword()))
            return firstFilter_.occursIn(title, firstFrom) &&
                   (!both_ || secondFilter_.occursIn(title, secondFrom));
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
class Matches final : public TitleWatch {
public:
    Matches(const Keywords& keywords, ResultWriter& results)
        : keywords_(keywords), ahead_(keywords), results_(results) {}

    void fileRead(std::string_view bytes) override {
        ahead_.restart(bytes);
        passBefore_ = nullptr;
    }
    bool wants(std::string_view title, bool asRead) override {
        if (!asRead)
            return keywords_.mayMatch(title) && keywords_.matches(title, scratch_);
        const bool may = ahead_.mayMatch(title);
        // Where the keyword is rare, the titles up to the next place found
        // ahead are passed over by the reader without asking.
        passBefore_ = ahead_.horizon();
        return may && ahead_.matches(keywords_, title, scratch_);
    }
    void note(std::int32_t index) override { results_.add(index); }

private:
    const Keywords& keywords_;
    Keywords::Ahead ahead_;
    ResultWriter& results_;
    std::string scratch_; // the lower-cased title, where one is needed
};

} // namespace

bool Occurs(std::string_view keyword, std::string_view text) {
    // memmem: linear in the text (two-way for long keywords), where
    // string_view::find can take the text's length times the keyword's.
    return !keyword.empty() &&
           ::memmem(text.data(), text.size(), keyword.data(), keyword.size()) != nullptr;
}

void SelectByKeywords(LinkState& state, std::string_view first, std::string_view second) {
    const Keywords keywords(first, second);
    std::string scratch; // the lower-cased title, where one is needed
    ResultWriter results(state);
    const std::int32_t libraryCount = state.ListCount;
    for (state.RecordCursor = 1; state.RecordCursor <= libraryCount; ++state.RecordCursor) {
        const std::string_view title = state.LibraryTable[state.RecordCursor].Title;
        if (keywords.mayMatch(title) && keywords.matches(title, scratch))
            results.add(state.RecordCursor);
    }
    results.finish();
}

void SearchLibrary(LinkState& state, std::string_view first, std::string_view second) {
    // LoadCatalog, LoadLibrary and SelectByKeywords, but with each title
    // tested as the library is read and the results written as it goes;
    // the counters end as SelectByKeywords leaves them.
    const Keywords keywords(first, second);
    ResultWriter results(state);
    Matches matches(keywords, results);
    LoadCatalog(state);
    LoadLibraryWatched(state, &matches);
    results.finish();
}

} // namespace vantorel
