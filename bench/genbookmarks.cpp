// vantorel-genbookmarks DIR [COUNT]: the import suite's sources. Writes the
// same COUNT bookmarks (default 100000) as DIR/bookmarks.html, DIR/Bookmarks
// (Chromium JSON) and DIR/places.sqlite, and prints how many web links the
// import's list holds: http:// and https:// addresses, once each.
//
// The bookmarks are those Python's random.Random(1) chose when they were
// first made, drawn here by the same Mersenne Twister and the same draws,
// so the files keep their bytes and the import's figures stay comparable.

#include "support/placesfile.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Folder = std::vector<std::string>;

struct Bookmark {
    const Folder* folder;
    std::string title, address;
};

/// The state Python's random.Random(seed) starts from, for a seed below
/// 2^32 (CPython's init_by_array over the seed's one word), as the seed
/// sequence of a std::mt19937.
struct PythonSeed {
    using result_type = std::uint32_t;
    std::uint32_t seed;
    void generate(std::uint32_t* mt, std::uint32_t* end) const {
        const std::uint32_t n = std::uint32_t(end - mt);
        mt[0] = 19650218u;
        for (std::uint32_t i = 1; i < n; ++i)
            mt[i] = 1812433253u * (mt[i - 1] ^ (mt[i - 1] >> 30)) + i;
        std::uint32_t i = 1;
        for (std::uint32_t k = 0; k < 2 * n - 1; ++k) {
            const std::uint32_t previous = mt[i - 1] ^ (mt[i - 1] >> 30);
            mt[i] = k < n ? (mt[i] ^ (previous * 1664525u)) + seed
                          : (mt[i] ^ (previous * 1566083941u)) - i;
            if (++i >= n)
                mt[0] = mt[n - 1], i = 1;
        }
        mt[0] = 0x80000000u;
    }
};

/// Python's random.choice and random.sample(items, 3) over a list of fewer
/// than 22 items, drawing from `engine` as Python draws.
class PythonDraws {
public:
    explicit PythonDraws(std::uint32_t seed) {
        PythonSeed sequence{seed};
        engine_.seed(sequence);
    }
    /// A number below n: n's bit length of bits, again while too large.
    std::size_t below(std::size_t n) {
        int bits = 0;
        while ((n >> bits) != 0)
            ++bits;
        for (;;)
            if (const std::size_t r = engine_() >> (32 - bits); r < n)
                return r;
    }
    const std::string& choice(const std::vector<std::string>& items) {
        return items[below(items.size())];
    }
    std::vector<std::string> sampleThree(std::vector<std::string> pool) {
        std::vector<std::string> taken;
        for (std::size_t i = 0, n = pool.size(); i < 3; ++i) {
            const std::size_t j = below(n - i);
            taken.push_back(pool[j]);
            pool[j] = pool[n - i - 1];
        }
        return taken;
    }

private:
    std::mt19937 engine_;
};

const std::vector<std::string> kWords = {
    "news", "video", "music",  "linux", "debian", "python", "search", "maps",  "mail",    "docs",
    "wiki", "shop",  "travel", "photo", "code",   "cloud",  "game",   "sport", "weather", "bank"};
const std::vector<std::string> kChinese = {"新闻", "视频", "音乐", "地图", "邮箱", "文档",
                                           "百科", "购物", "旅游", "照片", "天气", "银行"};
const std::vector<Folder> kFolders = {
    {}, {"Tech"}, {"Tech", "Linux"}, {"新闻"}, {"Shopping", "Books"}};

/// The bookmarks in the browser's order: every 50th a javascript:
/// bookmarklet, every 40th the address of an earlier one.
std::vector<Bookmark> generated(std::size_t count) {
    PythonDraws random(1);
    std::vector<Bookmark> items;
    for (std::size_t i = 0; i < count; ++i) {
        std::string title;
        for (const std::string& word : random.sampleThree(kWords))
            title += word + " ";
        if (i % 3 == 0)
            title += random.choice(kChinese) + " ";
        std::string address;
        if (i % 50 == 49) {
            address = "javascript:void(" + std::to_string(i) + ")";
        } else if (i % 40 == 39) {
            address = items[i / 2].address;
        } else {
            address = "https://" + random.choice(kWords) + ".example.org/" + std::to_string(i);
            address += "?q=" + random.choice(kWords);
        }
        items.push_back({&kFolders[i % kFolders.size()], title + std::to_string(i), address});
    }
    return items;
}

/// As Python's html.escape.
std::string escapedHtml(const std::string& text) {
    static const std::map<char, std::string> kReferences = {
        {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&#x27;"}};
    std::string out;
    for (char c : text)
        out += kReferences.count(c) ? kReferences.at(c) : std::string(1, c);
    return out;
}

/// Folder by folder in first-seen order (bookmark i is in folder i mod 5),
/// each opened from the top, as browsers write the file.
void writeHtml(const std::string& path, const std::vector<Bookmark>& items) {
    std::vector<std::vector<const Bookmark*>> linksIn(kFolders.size());
    for (const Bookmark& item : items)
        linksIn[std::size_t(item.folder - kFolders.data())].push_back(&item);
    std::ofstream out(path, std::ios::binary);
    out << "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<META HTTP-EQUIV=\"Content-Type\" "
           "CONTENT=\"text/html; charset=UTF-8\">\n<TITLE>Bookmarks</TITLE>\n"
           "<H1>Bookmarks</H1>\n<DL><p>\n";
    const auto indent = [](std::size_t depth) { return std::string(4 * depth, ' '); };
    for (std::size_t f = 0; f < kFolders.size(); ++f) {
        const Folder* folder = &kFolders[f];
        const std::vector<const Bookmark*>& links = linksIn[f];
        if (links.empty())
            continue;
        for (std::size_t depth = 1; depth <= folder->size(); ++depth) {
            out << indent(depth) << "<DT><H3 ADD_DATE=\"1700000000\">"
                << escapedHtml((*folder)[depth - 1]) << "</H3>\n";
            out << indent(depth) << "<DL><p>\n";
        }
        for (const Bookmark* link : links)
            out << indent(folder->size() + 1) << "<DT><A HREF=\"" << escapedHtml(link->address)
                << "\" ADD_DATE=\"1700000000\">" << escapedHtml(link->title) << "</A>\n";
        for (std::size_t depth = folder->size(); depth > 0; --depth)
            out << indent(depth) << "</DL><p>\n";
    }
    out << "</DL><p>\n";
}

/// A node of the Chromium file: a folder, or a bookmark with its number.
struct Node {
    explicit Node(std::string name_, std::string url_ = {}, int number_ = -1)
        : name(std::move(name_)), url(std::move(url_)), number(number_) {}
    std::string name, url;
    int number;
    std::vector<std::unique_ptr<Node>> children;
};

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

/// As Python's json.dump(indent=3) writes it, `indent` its own.
void writeNode(std::ostream& out, const Node& node, const std::string& indent) {
    const std::string in = indent + "   ";
    out << "{\n";
    std::vector<std::pair<const char*, std::string>> fields = {
        {"date_added", "13300000000000000"},
        {"id", "0"},
        {"name", node.name},
        {"type", "folder"},
        {"guid", "00000000-0000-4000-8000-000000000000"}};
    if (node.number < 0) {
        out << in << "\"children\": [";
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            out << (i ? ",\n" : "\n") << in << "   ";
            writeNode(out, *node.children[i], in + "   ");
        }
        out << (node.children.empty() ? "" : "\n" + in) << "],\n";
    } else {
        char guid[40];
        std::snprintf(guid, sizeof guid, "00000000-0000-4000-8000-%012d", node.number);
        fields = {{"date_added", "13300000000000000"},
                  {"guid", guid},
                  {"id", std::to_string(node.number + 10)},
                  {"name", node.name},
                  {"type", "url"},
                  {"url", node.url}};
    }
    for (std::size_t i = 0; i < fields.size(); ++i)
        out << in << quoted(fields[i].first) << ": " << quoted(fields[i].second)
            << (i + 1 < fields.size() ? ",\n" : "\n");
    out << indent << "}";
}

void writeJson(const std::string& file, const std::vector<Bookmark>& items) {
    Node bar("Bookmarks bar"), other("Other bookmarks"), mobile("Mobile bookmarks");
    std::map<Folder, Node*> nodes = {{{}, &bar}};
    for (std::size_t number = 0; number < items.size(); ++number) {
        const Folder& folder = *items[number].folder;
        for (std::size_t depth = 1; depth <= folder.size(); ++depth) {
            const Folder path(folder.begin(), folder.begin() + std::ptrdiff_t(depth));
            if (nodes.count(path))
                continue;
            auto& parent = nodes.at(Folder(path.begin(), path.end() - 1))->children;
            nodes[path] = parent.emplace_back(std::make_unique<Node>(path.back())).get();
        }
        nodes.at(folder)->children.emplace_back(
            std::make_unique<Node>(items[number].title, items[number].address, int(number)));
    }
    std::ofstream out(file, std::ios::binary);
    out << "{\n   \"checksum\": \"" << std::string(32, '0') << "\",\n   \"roots\": {\n"
        << "      \"bookmark_bar\": ";
    writeNode(out, bar, "      ");
    out << ",\n      \"other\": ";
    writeNode(out, other, "      ");
    out << ",\n      \"synced\": ";
    writeNode(out, mobile, "      ");
    out << "\n   },\n   \"version\": 1\n}";
}

/// SQL with values put in by sqlite3_mprintf (%Q: a quoted text).
template <typename... Values> std::string sql(const char* format, Values... values) {
    char* text = sqlite3_mprintf(format, values...);
    std::string statement = text;
    sqlite3_free(text);
    return statement;
}

/// The folders and bookmarks under the toolbar, the pages once each.
void writePlaces(const std::string& file, const std::vector<Bookmark>& items) {
    vantorel::test::PlacesFile places(file);
    std::map<Folder, sqlite3_int64> folders = {{{}, places.kToolbar}};
    std::map<sqlite3_int64, int> positions;
    std::map<std::string, sqlite3_int64> pages;
    // A folder when `page` is 0.
    const auto add = [&](sqlite3_int64 parent, sqlite3_int64 page, const std::string& title,
                         const std::string& guid) {
        const int position = positions[parent]++;
        places.run(sql("INSERT INTO moz_bookmarks (type, fk, parent, position, title, guid) "
                       "VALUES (%d, %s, %lld, %d, %Q, %Q)",
                       page ? 1 : 2, page ? std::to_string(page).c_str() : "NULL", parent, position,
                       title.c_str(), (page ? "b" + std::to_string(position) : guid).c_str()));
        return sqlite3_last_insert_rowid(places.handle());
    };
    places.run("BEGIN");
    for (const Bookmark& item : items) {
        const Folder& folder = *item.folder;
        for (std::size_t depth = 1; depth <= folder.size(); ++depth) {
            const Folder path(folder.begin(), folder.begin() + std::ptrdiff_t(depth));
            if (!folders.count(path))
                folders[path] = add(folders.at(Folder(path.begin(), path.end() - 1)), 0,
                                    path.back(), "f" + std::to_string(folders.size()));
        }
        if (!pages.count(item.address)) {
            places.run(sql("INSERT INTO moz_places (url, title) VALUES (%Q, %Q)",
                           item.address.c_str(), item.title.c_str()));
            pages[item.address] = sqlite3_last_insert_rowid(places.handle());
        }
        add(folders.at(folder), pages.at(item.address), item.title, "");
    }
    places.run("COMMIT");
}

/// The import's list: web addresses, the first of each.
std::size_t webLinks(const std::vector<Bookmark>& items) {
    std::set<std::string> seen;
    for (const Bookmark& item : items)
        if (item.address.rfind("https://", 0) == 0 || item.address.rfind("http://", 0) == 0)
            seen.insert(item.address);
    return seen.size();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s DIR [COUNT]\n", argv[0]);
        return 2;
    }
    try {
        const std::string dir = std::string(argv[1]) + "/";
        const std::vector<Bookmark> items = generated(argc == 3 ? std::stoul(argv[2]) : 100000);
        writeHtml(dir + "bookmarks.html", items);
        writeJson(dir + "Bookmarks", items);
        writePlaces(dir + "places.sqlite", items);
        std::printf("%zu\n", webLinks(items));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vantorel-genbookmarks: %s\n", error.what());
        return 1;
    }
    return 0;
}
