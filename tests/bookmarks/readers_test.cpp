// The three readers with the rules of what comes in, on files in the shapes
// browsers write: the links that come in, in order, and those left out.

#include "bookmarks/linkrecords.h"
#include "bookmarks/sourcefile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bookmarks {

// Reads each fixture with readBookmarkSource, passes the result through linkRecordsOf and compares
// the links and the counts of those left out with a table. The same call serves HTML exports and
// Chromium's JSON, so the kind of file is found out on the way. PrintTo gives GoogleTest a
// readable form of a link for its failure messages; it stands outside the unnamed namespace, in
// the namespace of LinkRecord, where the lookup by argument finds it.
void PrintTo(const LinkRecord& link, std::ostream* out) {
    *out << "{" << link.title << " | " << link.address << "}";
}

namespace {

// What one fixture must give: the links in order, the number dropped as repeated addresses, and
// the number dropped per scheme, keyed with its colon.
struct Expected {
    const char* fixture;
    std::vector<LinkRecord> links;
    int repeated;
    std::map<std::string, int> otherSchemes;
};

const std::vector<Expected> kExports = {
    {"chrome.html",
     {{"Debian & friends", "https://www.debian.org/"},
      {"Tech > LWN.net", "https://lwn.net/"},
      {"Tech > Linux > The Linux Kernel Archives", "https://kernel.org/"},
      {"example.com", "https://example.com/empty"},
      {"百度一下，你就知道", "http://www.baidu.com/"},
      {"新闻 > 新浪新闻 – 中国", "https://news.sina.com.cn/"}},
     1,
     {{"javascript:", 1}, {"file:", 1}}},
    {"firefox.html",
     {{"Mozilla Firefox > Get Help", "https://support.mozilla.org/products/firefox"},
      {"Mozilla Firefox > About Us", "https://www.mozilla.org/about/"},
      {" -- dashes first", "https://www.example.org/a"},
      {"www.example.org", "https://www.example.org/b"},
      {"Upper case scheme and breaks", "https://Example.NET/Path"},
      {"Café &eacute; \xF0\x9F\x98\x80 Zürich", "https://café.example/menü"}},
     0,
     {{"place:", 1}}},
    {"edge-ie.html",
     {{"Links > Suggested Sites", "http://go.microsoft.com/fwlink/?LinkId=69157"},
      {"Work > Intranet wiki", "http://intranet.example.com/wiki?a=1&b=2"},
      {"Work > HR & payroll", "http://intranet.example.com/hr"},
      {"MSN", "http://www.msn.com/"}},
     0,
     {}},
    {"safari.html",
     {{"Favorites > Apple", "https://www.apple.com/"},
      {"Favorites > Wikipedia", "https://www.wikipedia.org/"},
      {"Reading List > WebKit blog", "https://webkit.org/blog/"},
      {"iCloud", "https://www.icloud.com/"}},
     0,
     {}},
    {"Bookmarks",
     {{"Debian", "https://www.debian.org/"},
      {"开发 Dev > Qt \"docs\" second line", "https://doc.qt.io/"},
      {"开发 Dev > www.example.com", "https://user@www.example.com:8080/path"},
      {" -mobile first", "http://m.example.com/"}},
     1,
     {{"chrome:", 1}}},
};

TEST(BookmarkReaders, ExportsOfEachBrowserBringTheirWebLinksInTheirOrder) {
    for (const Expected& expected : kExports) {
        SCOPED_TRACE(expected.fixture);
        // Two steps: the source is read into bookmarks of every scheme, then the rules sort out
        // repeats and schemes that are not for the web. A wrong link can come from either, a wrong
        // count points to the second.
        const LinkRecords records = linkRecordsOf(readBookmarkSource(
            std::filesystem::path(VANTOREL_BOOKMARK_FIXTURES) / expected.fixture));
        EXPECT_EQ(records.links, expected.links);
        EXPECT_EQ(records.repeated, expected.repeated);
        EXPECT_EQ(records.otherSchemes, expected.otherSchemes);
    }
}

} // namespace
} // namespace bookmarks
