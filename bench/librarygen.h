#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantorel::bench {

/// Keywords the generated library is built around, as a user would type them.
inline constexpr char kRareKeyword[] =
    "qUOKKA"; ///< "Quokka" in a few titles, typed in the wrong case
inline constexpr char kCommonKeyword[] = "video"; ///< in about one title in ten, in every case
inline constexpr char kChineseKeyword[] = "\xD0\xC2\xCE\xC5"; ///< "新闻" in about 3 titles in 100

/// The kind of titles generated.
enum class TitleMix {
    Mixed,         ///< 10 to 80 bytes, about half Chinese characters, half Latin words
    LongTitles,    ///< the same mixture, 60 to 250 bytes
    MostlyChinese, ///< 10 to 80 bytes, nine pieces in ten Chinese characters
    MostlyLatin,   ///< 10 to 80 bytes, one piece in ten Chinese characters
};

/// The mix named `name` on command lines: mixed, long, chinese or latin.
std::optional<TitleMix> mixNamed(std::string_view name);

/// What to generate.
struct LibraryOptions {
    std::uint64_t seed = 1;
    int records = 100000; ///< records in the library file and the member files together
    int members = 60;     ///< member files named by the catalog
    TitleMix mix = TitleMix::Mixed;
};

/// What was generated: the planted keyword counts let a search be checked.
struct LibraryFacts {
    int records = 0;
    int rare = 0;             ///< titles holding kRareKeyword (case ignored)
    int common = 0;           ///< titles holding kCommonKeyword (case ignored)
    int chinese = 0;          ///< titles holding kChineseKeyword
    int commonAndChinese = 0; ///< titles holding both of the last two
    std::uint64_t bytes = 0;  ///< size of the library file, the catalog and the member files
};

/// Writes a library in code page 936 into the existing folder `dir` (ending
/// with '/'): the library file, a catalog naming `members` member files, the
/// member files, and a home list of ten records. The same options always give
/// the same bytes.
///
/// Titles are 10 to 80 bytes (see TitleMix) of Chinese characters and Latin
/// words in mixed case, addresses 30 to 100 bytes beginning "http://"; empty lines and lines
/// beginning with "-" are sprinkled in, and some lines end with CR LF.
LibraryFacts WriteLibrary(const std::string& dir, const LibraryOptions& options);

} // namespace vantorel::bench
