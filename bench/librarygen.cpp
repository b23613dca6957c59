#include "librarygen.h"
#include "random.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <fstream>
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

/// Each mix's titles but Unseen's: of ten filler pieces, those below
/// `chineseBelow` are Chinese characters, then Latin words up to
/// `latinBelow`, the rest a digit or a sign; `shortest` to `longest` bytes.
struct MixShape {
    std::string_view name;
    int chineseBelow, latinBelow, shortest, longest;
};
constexpr std::array<MixShape, 5> kMixes = {{{"mixed", 5, 9, 10, 80},
                                             {"long", 5, 9, 60, 250},
                                             {"chinese", 9, 10, 10, 80},
                                             {"latin", 1, 9, 10, 80},
                                             {"unseen", 5, 9, 10, 80}}}; // in TitleMix's order

bool isAsciiAlnum(char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= '0' && byte <= '9');
}

char pickByte(Random& random, std::string_view bytes) {
    return bytes[random.below(bytes.size())];
}

std::string pickWord(Random& random) {
    return std::string(random.pick(kPlainWords));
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
        int lead, trail;
        const int kind = random.between(0, 19);
        if (kind < 16) { // GB2312 level 1
            lead = random.between(0xB0, 0xD7);
            trail = random.between(0xA1, lead == 0xD7 ? 0xF9 : 0xFE);
        } else if (kind < 19) { // GBK extension rows: every code is assigned
            lead = random.between(0x81, 0xA0);
            trail = random.between(0x40, 0xFD);
            trail += trail >= 0x7F;
        } else { // full-width A-Z and a-z
            lead = 0xA3;
            trail = random.between(0, 51);
            trail = trail < 26 ? 0xC1 + trail : 0xE1 + trail - 26;
        }
        if (lead != 0xD0 && trail != 0xD0) {
            out += static_cast<char>(lead);
            out += static_cast<char>(trail);
            return;
        }
    }
}

/// Appends a filler piece of at most `room` bytes (room >= 1).
void appendFiller(Random& random, std::string& out, int room, const MixShape& shape = kMixes[0]) {
    const int kind = random.between(0, 9);
    if (kind < shape.chineseBelow && room >= 2) { // a run of Chinese characters
        for (int n = std::min(random.between(1, 4), room / 2); n > 0; --n)
            appendDoubleByte(random, out);
    } else if (kind < shape.latinBelow) { // a Latin word, apart from the letters before it
        std::string word = spelled(random, random.pick(kWords));
        if (!out.empty() && isAsciiAlnum(out.back()))
            word.insert(0, 1, ' ');
        out.append(word, 0, std::min<std::size_t>(word.size(), static_cast<std::size_t>(room)));
    } else {
        out += random.oneIn(2) ? static_cast<char>('0' + random.between(0, 9))
                               : pickByte(random, "()[]:,.!&+#");
    }
}

struct Planted {
    bool rare = false, common = false, chinese = false;
};

/// A title of the mix's length holding the planted keywords.
std::string makeTitle(Random& random, const Planted& planted, const MixShape& shape) {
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
    const int length = random.between(shape.shortest, shape.longest);
    const int fillerLength = std::max(0, length - reserved);

    std::string title;
    int filler = 0;
    std::size_t nextKeyword = 0;
    while (filler < fillerLength || nextKeyword < keywords.size()) {
        if (nextKeyword < keywords.size() && (filler >= fillerLength || random.oneIn(3))) {
            const std::string& keyword = keywords[nextKeyword++];
            if (!title.empty() && isAsciiAlnum(title.back()) && isAsciiAlnum(keyword.front()))
                title += ' ';
            title += keyword;
            continue;
        }
        const std::size_t before = title.size();
        appendFiller(random, title, fillerLength - filler, shape);
        filler += static_cast<int>(title.size() - before);
    }
    // Room reserved but not needed is padded with digits, which change no match.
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
            title += " " + pickWord(random);
    } else if (kind < 18) {
        char track[8];
        std::snprintf(track, sizeof track, "track%02d", random.between(1, 99));
        title = std::string(track) + " " + pickWord(random);
    } else if (kind < 45) {
        for (int n = random.between(1, 12); n > 0; --n)
            appendDoubleByte(random, title);
        if (random.oneIn(5))
            title += " " + pickWord(random);
    } else {
        const int words = 1 + random.between(0, 39) * random.between(0, 39) / 39;
        for (int n = 0; n < words; ++n)
            title += (n ? " " : "") + pickWord(random);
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
                          ".example/" + pickWord(random);
    for (int n = random.between(0, 4); n > 0; --n)
        address += "/" + pickWord(random) + std::to_string(random.between(0, 9999));
    if (random.between(0, 9) < 4)
        address += "?id=" + std::to_string(random.between(0, 999999)) + "&ref=" + pickWord(random);
    return address;
}

/// An address that holds neither planted Latin keyword, so that a count of
/// the lines holding one is a count of titles.
std::string makeAddress(Random& random) {
    for (;;) {
        const int length = random.between(30, 100);
        std::string address = "http://www.";
        for (int n = random.between(4, 12); n > 0; --n)
            address += pickByte(random, "abcdefghijklmnopqrstuvwxyz");
        address += random.pick(kTopLevels);
        address += '/';
        while (static_cast<int>(address.size()) < length)
            address += pickByte(random, "abcdefghijklmnopqrstuvwxyz0123456789/_-.");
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
    if (random.oneIn(2))
        return appendLine(random, out, "", end);
    std::string note = random.oneIn(2) ? "-" : "--------";
    for (int n = random.between(0, 3); n > 0; --n)
        appendFiller(random, note, 12);
    appendLine(random, out, note, end);
}

/// The records of the `index`th link list file; counted in `facts` when given.
std::string makeListFile(Random& random, int records, LibraryFacts* facts, TitleMix mix,
                         int index) {
    const bool unseen = mix == TitleMix::Unseen;
    const char* end = unseen ? (index % 2 ? "\r\n" : "\n") : nullptr;
    const MixShape& shape = kMixes[static_cast<std::size_t>(mix)];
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
                   unseen ? makeUnseenTitle(random, planted) : makeTitle(random, planted, shape),
                   end);
        if (random.oneIn(200))
            appendSkipLine(random, out, end);
        appendLine(random, out, unseen ? makeUnseenAddress(random) : makeAddress(random), end);
    }
    return out;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    if (!file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !file.flush())
        throw std::runtime_error("cannot write " + path);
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
        char name[16];
        std::snprintf(name, sizeof name, "links%02d", file);
        writeFile(dir + (file ? name : "vtwzk") + ".txt", bytes);
        if (file == 0)
            continue;
        // Blanks around a name are removed when the catalog is read.
        appendLine(random, catalog, random.oneIn(10) ? " " + std::string(name) + " " : name);
        if (random.oneIn(20))
            appendLine(random, catalog, "");
    }
    writeFile(dir + "vtml.txt", catalog);
    facts.bytes += catalog.size();
    writeFile(dir + "vtsy.txt", makeListFile(random, 10, nullptr, TitleMix::Mixed, 0));
    return facts;
}

std::optional<LibraryOptions> libraryNamed(std::string_view name) {
    const std::size_t colon = name.find(':');
    const auto mix = std::find_if(kMixes.begin(), kMixes.end(), [&](const MixShape& shape) {
        return shape.name == name.substr(0, colon);
    });
    if (mix == kMixes.end())
        return std::nullopt;
    LibraryOptions options;
    options.mix = static_cast<TitleMix>(mix - kMixes.begin());
    if (colon != std::string_view::npos) {
        const std::string_view seed = name.substr(colon + 1);
        const auto [end, error] =
            std::from_chars(seed.data(), seed.data() + seed.size(), options.seed);
        if (error != std::errc() || end != seed.data() + seed.size())
            return std::nullopt;
    }
    return options;
}

} // namespace vantorel::bench
