#include "librarygen.h"
#include "random.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel::bench {

namespace {

// None of these holds "video" or "quokka", so the planted keywords are counted exactly.
constexpr std::array<std::string_view, 96> kWords = {
    "Alpha",  "Music",   "Movie",   "Game",    "Online",   "Free",    "Download", "Forum",
    "Blog",   "Photo",   "Shop",    "Mail",    "Search",   "Map",     "Travel",   "Book",
    "Sport",  "Health",  "Car",     "House",   "Tech",     "Code",    "Open",     "Source",
    "Linux",  "Windows", "Web",     "Site",    "Page",     "Club",    "Guide",    "Tool",
    "Soft",   "Net",     "China",   "Beijing", "Shanghai", "Daily",   "Weekly",   "Report",
    "Cloud",  "Data",    "Cook",    "Food",    "Art",      "Design",  "Star",     "Fans",
    "Radio",  "TV",      "Top",     "Best",    "New",      "Hot",     "Live",     "Chat",
    "Friend", "School",  "Study",   "English", "Job",      "Money",   "Bank",     "Stock",
    "Fund",   "Weather", "Baby",    "Kids",    "Love",     "Life",    "Home",     "Office",
    "Phone",  "Mobile",  "Digital", "Camera",  "Apple",    "Android", "Java",     "Python",
    "Qt",     "Server",  "Admin",   "Login",   "Help",     "Wiki",    "Info",     "Index",
    "Portal", "Center",  "World",   "City",    "Local",    "Global",  "Edu",      "Union"};

// Lower-case English for the Unseen mix: none holds a planted word either.
constexpr std::array<std::string_view, 48> kPlainWords = {
    "the",  "of",    "and",   "to",     "in",    "is",    "you",   "that",  "it",     "was",
    "for",  "on",    "are",   "with",   "they",  "be",    "this",  "have",  "from",   "one",
    "word", "what",  "all",   "when",   "your",  "can",   "there", "use",   "each",   "which",
    "how",  "their", "other", "about",  "many",  "time",  "look",  "write", "people", "water",
    "free", "best",  "guide", "online", "forum", "photo", "radio", "daily"};

constexpr std::array<std::string_view, 5> kCommonSpellings = {"video", "Video", "VIDEO", "vIdEo",
                                                              "viDEO"};
constexpr std::array<std::string_view, 6> kTopLevels = {".com", ".cn",     ".net",
                                                        ".org", ".com.cn", ".edu.cn"};
constexpr std::string_view kPunctuation = "()[]:,.!&+#";
constexpr std::string_view kPathBytes = "abcdefghijklmnopqrstuvwxyz0123456789/_-.";
constexpr std::string_view kLowerLetters = "abcdefghijklmnopqrstuvwxyz";

bool isAsciiAlnum(char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= '0' && byte <= '9');
}

/// A Latin word in a random mix of cases.
std::string spelled(Random& random, std::string_view word) {
    std::string out(word);
    const int style = random.between(0, 19);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char lower = static_cast<char>(out[i] | 0x20);
        const bool upper = style < 8    ? false            // lower case
                           : style < 15 ? i == 0           // Capitalised
                           : style < 18 ? true             // UPPER CASE
                                        : random.oneIn(2); // mIxEd
        out[i] = upper ? static_cast<char>(lower & ~0x20) : lower;
    }
    return out;
}

/// One double-byte character: mostly common Chinese characters, some from
/// the extension rows (whose second byte can look like an ASCII letter), and
/// a few full-width Latin letters. The byte 0xD0 never occurs, so the Chinese
/// keyword stands only where it was planted.
void appendDoubleByte(Random& random, std::string& out) {
    for (;;) {
        int lead;
        int trail;
        const int kind = random.between(0, 19);
        if (kind < 16) { // GB2312 level 1
            lead = random.between(0xB0, 0xD7);
            trail = random.between(0xA1, lead == 0xD7 ? 0xF9 : 0xFE);
        } else if (kind < 19) { // GBK extension rows: every code is assigned
            lead = random.between(0x81, 0xA0);
            trail = random.between(0x40, 0xFD);
            if (trail >= 0x7F)
                ++trail;
        } else { // full-width A-Z and a-z
            lead = 0xA3;
            trail = random.between(0, 51);
            trail = trail < 26 ? 0xC1 + trail : 0xE1 + trail - 26;
        }
        if (lead == 0xD0 || trail == 0xD0)
            continue;
        out += static_cast<char>(lead);
        out += static_cast<char>(trail);
        return;
    }
}

/// How a title mix picks its filler pieces: of ten kinds, those below
/// `chineseBelow` are Chinese characters, then Latin words up to `latinBelow`,
/// the rest a digit or a sign.
struct FillerShares {
    int chineseBelow = 5;
    int latinBelow = 9;
    int shortest = 10;
    int longest = 80;
};

FillerShares sharesOf(TitleMix mix) {
    switch (mix) {
    case TitleMix::Mixed:
        break;
    case TitleMix::LongTitles:
        return {5, 9, 60, 250};
    case TitleMix::MostlyChinese:
        return {9, 10, 10, 80};
    case TitleMix::MostlyLatin:
        return {1, 9, 10, 80};
    case TitleMix::Unseen:
        break;
    }
    return {};
}

/// Appends a filler piece of at most `room` bytes (room >= 1).
void appendFiller(Random& random, std::string& out, int room, const FillerShares& shares = {}) {
    const int kind = random.between(0, 9);
    if (kind < shares.chineseBelow && room >= 2) { // a run of Chinese characters
        for (int n = std::min(random.between(1, 4), room / 2); n > 0; --n)
            appendDoubleByte(random, out);
        return;
    }
    if (kind < shares.latinBelow) { // a Latin word, apart from the letters before it
        std::string word = spelled(random, random.pick(kWords));
        if (!out.empty() && isAsciiAlnum(out.back()))
            word.insert(0, 1, ' ');
        out.append(word, 0, std::min<std::size_t>(word.size(), static_cast<std::size_t>(room)));
        return;
    }
    out += random.oneIn(2) ? static_cast<char>('0' + random.between(0, 9))
                           : kPunctuation[static_cast<std::size_t>(
                                 random.between(0, static_cast<int>(kPunctuation.size()) - 1))];
}

struct Planted {
    bool rare = false;
    bool common = false;
    bool chinese = false;
};

/// A title of the mix's length holding the planted keywords.
std::string makeTitle(Random& random, const Planted& planted, const FillerShares& shares) {
    std::vector<std::string> keywords;
    if (planted.rare)
        keywords.emplace_back(kRareWord);
    if (planted.common)
        keywords.emplace_back(random.pick(kCommonSpellings));
    if (planted.chinese)
        keywords.emplace_back(kChineseWord);
    int reserved = 0;
    for (const auto& keyword : keywords)
        reserved += static_cast<int>(keyword.size()) + 1; // room for a separating blank
    const int length = random.between(shares.shortest, shares.longest);
    const int fillerLength = std::max(0, length - reserved);

    std::string title;
    int filler = 0;
    std::size_t nextKeyword = 0;
    while (filler < fillerLength || nextKeyword < keywords.size()) {
        const bool keywordNow =
            nextKeyword < keywords.size() && (filler >= fillerLength || random.oneIn(3));
        if (keywordNow) {
            const std::string& keyword = keywords[nextKeyword++];
            if (!title.empty() && isAsciiAlnum(title.back()) && isAsciiAlnum(keyword.front()))
                title += ' ';
            title += keyword;
            continue;
        }
        const std::size_t before = title.size();
        appendFiller(random, title, fillerLength - filler, shares);
        filler += static_cast<int>(title.size() - before);
    }
    // Blanks that were reserved but not needed: pad with digits, which do not
    // change what the title holds.
    while (static_cast<int>(title.size()) < length)
        title += static_cast<char>('0' + random.between(0, 9));
    return title;
}

/// A title of the Unseen mix holding the planted words.
std::string makeUnseenTitle(Random& random, const Planted& planted) {
    std::string title;
    const int kind = random.between(0, 99);
    if (kind < 12) {
        title = "music" + std::to_string(random.between(1, 999));
        if (random.oneIn(2))
            title += " " + std::string(random.pick(kPlainWords));
    } else if (kind < 18) {
        char track[8];
        std::snprintf(track, sizeof track, "track%02d", random.between(1, 99));
        title = std::string(track) + " " + std::string(random.pick(kPlainWords));
    } else if (kind < 45) {
        for (int n = random.between(1, 12); n > 0; --n)
            appendDoubleByte(random, title);
        if (random.oneIn(5))
            title += " " + std::string(random.pick(kPlainWords));
    } else {
        const int words = 1 + random.between(0, 39) * random.between(0, 39) / 39;
        for (int n = 0; n < words; ++n)
            title += (n ? " " : "") + std::string(random.pick(kPlainWords));
        if (random.oneIn(3))
            title[0] = static_cast<char>(title[0] & ~0x20);
    }
    if (planted.rare)
        title.insert(0, std::string(kRareWord) + " ");
    if (planted.common)
        title += " " + std::string(random.pick(kCommonSpellings));
    if (planted.chinese)
        title += kChineseWord;
    return title;
}

/// An https address with a path of words and numbers and, often, a query.
std::string makeUnseenAddress(Random& random) {
    std::string address = "https://www.site" + std::to_string(random.between(0, 499)) +
                          ".example/" + std::string(random.pick(kPlainWords));
    for (int n = random.between(0, 4); n > 0; --n)
        address +=
            "/" + std::string(random.pick(kPlainWords)) + std::to_string(random.between(0, 9999));
    if (random.between(0, 9) < 4)
        address += "?id=" + std::to_string(random.between(0, 999999)) +
                   "&ref=" + std::string(random.pick(kPlainWords));
    return address;
}

std::string makeAddressOnce(Random& random) {
    const int length = random.between(30, 100);
    std::string address = "http://www.";
    for (int n = random.between(4, 12); n > 0; --n)
        address += kLowerLetters[static_cast<std::size_t>(random.between(0, 25))];
    address += random.pick(kTopLevels);
    address += '/';
    while (static_cast<int>(address.size()) < length)
        address += kPathBytes[static_cast<std::size_t>(
            random.between(0, static_cast<int>(kPathBytes.size()) - 1))];
    return address;
}

/// An address that holds neither planted Latin keyword, so that a count of
/// the lines holding one is a count of titles.
std::string makeAddress(Random& random) {
    for (;;) {
        std::string address = makeAddressOnce(random);
        if (address.find("video") == std::string::npos &&
            address.find("quokka") == std::string::npos)
            return address;
    }
}

/// Appends `text` and a line end: `end` when given, else one in eight CR LF.
void appendLine(Random& random, std::string& out, std::string_view text,
                const char* end = nullptr) {
    out += text;
    out += end ? end : random.oneIn(8) ? "\r\n" : "\n";
}

/// An empty line or a "-" note line, as people put between records.
void appendSkipLine(Random& random, std::string& out, const char* end) {
    if (random.oneIn(2)) {
        appendLine(random, out, "", end);
        return;
    }
    std::string note = random.oneIn(2) ? "-" : "--------";
    for (int n = random.between(0, 3); n > 0; --n)
        appendFiller(random, note, 12);
    appendLine(random, out, note, end);
}

/// The records of the `index`th link list file.
std::string makeListFile(Random& random, int records, LibraryFacts* facts, TitleMix mix,
                         int index) {
    const bool unseen = mix == TitleMix::Unseen;
    const char* end = unseen ? (index % 2 ? "\r\n" : "\n") : nullptr;
    const FillerShares shares = sharesOf(mix);
    std::string out;
    if (random.oneIn(2))
        appendLine(random, out, "- links", end);
    for (int i = 0; i < records; ++i) {
        if (random.oneIn(40))
            appendSkipLine(random, out, end);
        Planted planted;
        if (facts) {
            planted = {random.oneIn(5000), random.oneIn(10), random.oneIn(33)};
            facts->rare += planted.rare;
            facts->common += planted.common;
            facts->chinese += planted.chinese;
            facts->commonAndChinese += planted.common && planted.chinese;
            ++facts->records;
        }
        appendLine(random, out,
                   unseen ? makeUnseenTitle(random, planted) : makeTitle(random, planted, shares),
                   end);
        if (random.oneIn(200))
            appendSkipLine(random, out, end);
        appendLine(random, out, unseen ? makeUnseenAddress(random) : makeAddress(random), end);
    }
    return out;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot create " + path);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written)
        throw std::runtime_error("cannot write " + path);
}

std::string memberName(int index) {
    char name[16];
    std::snprintf(name, sizeof name, "links%02d", index);
    return name;
}

} // namespace

LibraryFacts WriteLibrary(const std::string& dir, const LibraryOptions& options) {
    Random random(options.seed);
    LibraryFacts facts;
    const int files = options.members + 1;

    std::string catalog;
    for (int file = 0; file < files; ++file) {
        const int records = options.records / files + (file < options.records % files ? 1 : 0);
        const std::string bytes = makeListFile(random, records, &facts, options.mix, file);
        facts.bytes += bytes.size();
        if (file == 0) {
            writeFile(dir + "vtwzk.txt", bytes);
            continue;
        }
        const std::string name = memberName(file);
        writeFile(dir + name + ".txt", bytes);
        // Blanks around a name are removed when the catalog is read.
        appendLine(random, catalog, random.oneIn(10) ? " " + name + " " : name);
        if (random.oneIn(20))
            appendLine(random, catalog, "");
    }
    writeFile(dir + "vtml.txt", catalog);
    facts.bytes += catalog.size();

    writeFile(dir + "vtsy.txt", makeListFile(random, 10, nullptr, TitleMix::Mixed, 0));
    return facts;
}

std::optional<TitleMix> mixNamed(std::string_view name) {
    if (name == "mixed")
        return TitleMix::Mixed;
    if (name == "long")
        return TitleMix::LongTitles;
    if (name == "chinese")
        return TitleMix::MostlyChinese;
    if (name == "latin")
        return TitleMix::MostlyLatin;
    if (name == "unseen")
        return TitleMix::Unseen;
    return std::nullopt;
}

std::optional<LibraryOptions> libraryNamed(std::string_view name) {
    LibraryOptions options;
    const std::size_t colon = name.find(':');
    const auto mix = mixNamed(name.substr(0, colon));
    if (!mix)
        return std::nullopt;
    options.mix = *mix;
    if (colon != std::string_view::npos) {
        const std::string seed(name.substr(colon + 1));
        char* end = nullptr;
        options.seed = std::strtoull(seed.c_str(), &end, 10);
        if (seed.empty() || *end != '\0')
            return std::nullopt;
    }
    return options;
}

} // namespace vantorel::bench
