#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantorel::bench {

/// The words planted in titles and counted in LibraryFacts; what the suites
/// search for, and what each search must select, is in bench/cases.txt.
inline constexpr char kRareWord[] = "Quokka";  ///< in about one title in 5000
inline constexpr char kCommonWord[] = "video"; ///< in about one title in ten, in every case
inline constexpr char kChineseWord[] = "\xD0\xC2\xCE\xC5"; ///< "新闻" in about 3 titles in 100

/// The kind of titles generated, named on command lines as the comments say.
enum class TitleMix {
    Mixed,         ///< "mixed": 10 to 80 bytes, about half Chinese characters, half Latin words
    LongTitles,    ///< "long": the same mixture, 60 to 250 bytes
    MostlyChinese, ///< "chinese": 10 to 80 bytes, nine pieces in ten Chinese characters
    MostlyLatin,   ///< "latin": 10 to 80 bytes, one piece in ten Chinese characters
    /// "unseen": data unlike what the search was tuned on: one to forty plain
    /// English words, runs of Chinese characters, and numbered series that
    /// share a prefix ("music1" ... "music999", "track01" ...); https
    /// addresses with paths and queries; every second file with CR LF ends.
    Unseen,
};

struct LibraryOptions {
    std::uint64_t seed = 1;
    int records = 100000; ///< in the library file and the member files together
    int members = 60;     ///< member files named by the catalog
    TitleMix mix = TitleMix::Mixed;
};

/// What was generated: the planted keyword counts let a search be checked.
struct LibraryFacts {
    int records = 0;
    int rare = 0;             ///< titles holding kRareWord (case ignored)
    int common = 0;           ///< titles holding kCommonWord (case ignored)
    int chinese = 0;          ///< titles holding kChineseWord
    int commonAndChinese = 0; ///< titles holding both of the last two
    std::uint64_t bytes = 0;  ///< of the library file, the catalog and the member files
};

/// Writes a library in code page 936 into the existing folder `dir` (ending
/// with '/'): the library file, a catalog naming the member files, the
/// member files and a home list of ten records; the same options always
/// give the same bytes. Addresses are 30 to 100 bytes beginning "http://"
/// (but for Unseen); empty lines and "-" lines are sprinkled in, and some
/// lines end with CR LF.
LibraryFacts WriteLibrary(const std::string& dir, const LibraryOptions& options);

/// The options of a library named as bench/cases.txt names it: a mix, and
/// ":SEED" unless the seed is 1 ("mixed", "unseen:7").
std::optional<LibraryOptions> libraryNamed(std::string_view name);

} // namespace vantorel::bench
