// vantorel-genbookmarks DIR [COUNT]: the import suite's sources. Writes the
// same COUNT bookmarks (default 100000) as DIR/bookmarks.html, DIR/Bookmarks
// (Chromium JSON) and DIR/places.sqlite, and prints how many web links the
// import's list holds: http:// and https:// addresses, once each.
//
// The bookmarks are those Python's random.Random(1) chose when they were
// first made, drawn here by the same Mersenne Twister and the same draws,
// so the files keep their bytes and the import's figures stay comparable.

#include "support/placesfile.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Folder = std::vector<std::string>;

struct Bookmark {
    const Folder* folder;
    std::string title, address;
};

/// Python's random.Random(seed) for a seed below 2^32, with its choice()
/// and sample() of three.
class PythonRandom {
public:
    explicit PythonRandom(std::uint32_t seed) {
        // init_by_array over the one word of the seed, as CPython seeds.
        std::uint32_t mt[624];
        mt[0] = 19650218u;
        for (std::uint32_t i = 1; i < 624; ++i)
            mt[i] = 1812433253u * (mt[i - 1] ^ (mt[i - 1] >> 30)) + i;
        std::uint32_t i = 1;
        for (int k = 0; k < 624; ++k) {
            mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1664525u)) + seed;
            if (++i >= 624)
                mt[0] = mt[623], i = 1;
        }
        for (int k = 0; k < 623; ++k) {
            mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1566083941u)) - i;
            if (++i >= 624)
                mt[0] = mt[623], i = 1;
        }
        mt[0] = 0x80000000u;
        std::copy(std::begin(mt), std::end(mt), mt_);
    }

    /// The next 32 bits of MT19937.
    std::uint32_t next() {
        if (index_ == 624) {
            for (int k = 0; k < 624; ++k) {
                const std::uint32_t y = (mt_[k] & 0x80000000u) | (mt_[(k + 1) % 624] & 0x7fffffffu);
                mt_[k] = mt_[(k + 397) % 624] ^ (y >> 1) ^ ((y & 1) ? 0x9908b0dfu : 0);
            }
            index_ = 0;
        }
        std::uint32_t y = mt_[index_++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        return y ^ (y >> 18);
    }

    /// A number below n, by rejection over n's bit length (_randbelow).
    std::size_t below(std::size_t n) {
        int bits = 0;
        while ((n >> bits) != 0)
            ++bits;
        for (;;)
            if (const std::size_t r = next() >> (32 - bits); r < n)
                return r;
    }
    const std::string& choice(const std::vector<std::string>& items) {
        return items[below(items.size())];
    }
    /// Three of `items`, as sample(items, 3) takes them from a small list.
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
    std::uint32_t mt_[624];
    int index_ = 624;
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
    PythonRandom random(1);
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

std::string escapedHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#x27;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

/// Folder by folder in first-seen order, each opened from the top, as
/// browsers write the file.
void writeHtml(const std::string& path, const std::vector<Bookmark>& items) {
    std::vector<std::pair<const Folder*, std::vector<const Bookmark*>>> folders;
    for (const Bookmark& item : items) {
        auto it = folders.begin();
        while (it != folders.end() && it->first != item.folder)
            ++it;
        if (it == folders.end())
            it = folders.insert(it, {item.folder, {}});
        it->second.push_back(&item);
    }
    std::ofstream out(path, std::ios::binary);
    out << "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<META HTTP-EQUIV=\"Content-Type\" "
           "CONTENT=\"text/html; charset=UTF-8\">\n<TITLE>Bookmarks</TITLE>\n"
           "<H1>Bookmarks</H1>\n<DL><p>\n";
    const auto indent = [](std::size_t depth) { return std::string(4 * depth, ' '); };
    for (const auto& [folder, links] : folders) {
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

/// As Python's json.dump writes it with indent=3.
void writeNode(std::ostream& out, const Node& node, std::size_t depth) {
    const std::string in(3 * (depth + 1), ' '), close(3 * depth, ' ');
    if (node.number < 0) {
        out << "{\n" << in << "\"children\": [";
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            out << (i ? ",\n" : "\n") << std::string(3 * (depth + 2), ' ');
            writeNode(out, *node.children[i], depth + 2);
        }
        if (!node.children.empty())
            out << "\n" << in;
        out << "],\n"
            << in << "\"date_added\": \"13300000000000000\",\n"
            << in << "\"id\": \"0\",\n"
            << in << "\"name\": " << quoted(node.name) << ",\n"
            << in << "\"type\": \"folder\",\n"
            << in << "\"guid\": \"00000000-0000-4000-8000-000000000000\"\n"
            << close << "}";
        return;
    }
    char guid[40];
    std::snprintf(guid, sizeof guid, "00000000-0000-4000-8000-%012d", node.number);
    out << "{\n"
        << in << "\"date_added\": \"13300000000000000\",\n"
        << in << "\"guid\": \"" << guid << "\",\n"
        << in << "\"id\": \"" << node.number + 10 << "\",\n"
        << in << "\"name\": " << quoted(node.name) << ",\n"
        << in << "\"type\": \"url\",\n"
        << in << "\"url\": " << quoted(node.url) << "\n"
        << close << "}";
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
    writeNode(out, bar, 2);
    out << ",\n      \"other\": ";
    writeNode(out, other, 2);
    out << ",\n      \"synced\": ";
    writeNode(out, mobile, 2);
    out << "\n   },\n   \"version\": 1\n}";
}

/// The folders and bookmarks under the toolbar, the pages once each.
void writePlaces(const std::string& file, const std::vector<Bookmark>& items) {
    vantorel::test::PlacesFile places(file);
    sqlite3* db = places.handle();
    sqlite3_stmt *addPlace = nullptr, *addBookmark = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO moz_places (url, title) VALUES (?, ?)", -1, &addPlace,
                       nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO moz_bookmarks (type, fk, parent, position, title, guid) "
                       "VALUES (?, ?, ?, ?, ?, ?)",
                       -1, &addBookmark, nullptr);
    const auto insert = [db](sqlite3_stmt* statement) {
        if (sqlite3_step(statement) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db));
        sqlite3_reset(statement);
        return sqlite3_last_insert_rowid(db);
    };
    std::map<Folder, sqlite3_int64> folders = {{{}, places.kToolbar}};
    std::map<sqlite3_int64, int> positions;
    std::map<std::string, sqlite3_int64> pages;
    // A folder when `page` is 0.
    const auto add = [&](sqlite3_int64 parent, sqlite3_int64 page, const std::string& title,
                         const std::string& guid) {
        const int position = positions[parent]++;
        sqlite3_bind_int(addBookmark, 1, page ? 1 : 2);
        page ? sqlite3_bind_int64(addBookmark, 2, page) : sqlite3_bind_null(addBookmark, 2);
        sqlite3_bind_int64(addBookmark, 3, parent);
        sqlite3_bind_int(addBookmark, 4, position);
        sqlite3_bind_text(addBookmark, 5, title.c_str(), -1, SQLITE_TRANSIENT);
        const std::string named = page ? "b" + std::to_string(position) : guid;
        sqlite3_bind_text(addBookmark, 6, named.c_str(), -1, SQLITE_TRANSIENT);
        return insert(addBookmark);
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
        auto page = pages.find(item.address);
        if (page == pages.end()) {
            sqlite3_bind_text(addPlace, 1, item.address.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(addPlace, 2, item.title.c_str(), -1, SQLITE_TRANSIENT);
            page = pages.emplace(item.address, insert(addPlace)).first;
        }
        add(folders.at(folder), page->second, item.title, "");
    }
    places.run("COMMIT");
    sqlite3_finalize(addPlace);
    sqlite3_finalize(addBookmark);
}

/// The import's list: web addresses, the first of each.
std::size_t webLinks(const std::vector<Bookmark>& items) {
    std::map<std::string, bool> seen;
    for (const Bookmark& item : items) {
        std::string scheme = item.address.substr(0, 8);
        for (char& c : scheme)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (scheme.rfind("http://", 0) == 0 || scheme == "https://")
            seen[item.address] = true;
    }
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
