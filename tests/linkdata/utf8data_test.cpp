// Data files saved as UTF-8 read as the same files in code page 936 do; any
// other file is read as its bytes stand.

#include "codepage/cp936.h"
#include "linkdata/library.h"
#include "linkdata/linklistfile.h"
#include "linkdata/search.h"

#include "support/records.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace vantorel {
namespace {

using test::Records;
using test::recordsOf;

const std::string kBom = "\xEF\xBB\xBF";

/// Code page 936 bytes of UTF-8 text.
std::string gbk(const std::string& utf8) {
    return cp936::fromUtf8(utf8);
}

/// Records gbk-encoded.
Records gbk(const Records& records) {
    Records encoded;
    for (const auto& [title, address] : records)
        encoded.emplace_back(gbk(title), gbk(address));
    return encoded;
}

/// A link list with skip lines before, between and inside records, CR LF and
/// LF line ends, a full-width capital and a Ctrl-Z that ends it.
const std::string kLinks = "- 我的链接\r\n"
                           "新闻 Video 首页\r\n"
                           "\r\n"
                           "http://news.example/\r\n"
                           "-\n"
                           "ＡＢＣ 体育\n"
                           "http://sport.example/\n"
                           "Plain Latin\n"
                           "-注释 after a title\n"
                           "http://latin.example/体育\n"
                           "\x1A"
                           "after Ctrl-Z\nhttp://never/\n";
const Records kLinksRead = {{"新闻 Video 首页", "http://news.example/"},
                            {"ＡＢＣ 体育", "http://sport.example/"},
                            {"Plain Latin", "http://latin.example/体育"}};

/// The same list behind so many records that the file runs over a hundred
/// batches of the newline bitmap (4 KiB each) and the look-ahead of a search
/// finds its candidates far from the title it stands at.
std::string longLinks() {
    std::string text;
    for (int i = 0; i < 12000; ++i)
        text += "长标题 " + std::to_string(i) + "\nhttp://long.example/" + std::to_string(i) + "\n";
    return text + kLinks;
}

struct Encoding {
    const char* name;
    std::function<std::string(const std::string&)> encode; ///< of UTF-8 text
};

const Encoding kEncodings[] = {
    {"code page 936", [](const std::string& text) { return gbk(text); }},
    {"UTF-8", [](const std::string& text) { return text; }},
    {"UTF-8 with a byte-order mark", [](const std::string& text) { return kBom + text; }},
};

class SavedAsUtf8 : public ::testing::Test {
protected:
    SavedAsUtf8() { state.ProgramDir = folder.dir(); }

    Records homeList(const std::string& bytes) {
        folder.write("vtsy.txt", bytes);
        LoadHomeList(state, state.HomeTable);
        return recordsOf(state.HomeTable, state.ListCount);
    }

    /// The results of a search for `keyword` (UTF-8 text) in a library file of `bytes`.
    Records search(const std::string& bytes, const std::string& keyword) {
        folder.write("vtwzk.txt", bytes);
        SearchLibrary(state, gbk(keyword), "");
        return recordsOf(state.ResultTable, state.ListCount);
    }

    test::TempFolder folder;
    LinkState state;
};

TEST_F(SavedAsUtf8, SameRecordsAndResultsAsCodePage936) {
    const std::pair<const char*, std::string> texts[] = {
        {"short", kLinks}, {"over many batches of the newline bitmap", longLinks()}};
    const std::string keywords[] = {"新闻", "video", "ａｂｃ", "体育", "Latin", "长标题 11999"};
    for (const auto& [length, text] : texts) {
        Records firstRead;
        std::vector<Records> firstResults;
        for (const Encoding& encoding : kEncodings) {
            SCOPED_TRACE(std::string(length) + ", " + encoding.name);
            const std::string bytes = encoding.encode(text);
            const Records read = homeList(bytes);
            std::vector<Records> results;
            for (const std::string& keyword : keywords)
                results.push_back(search(bytes, keyword));
            if (firstRead.empty()) {
                firstRead = read;
                firstResults = results;
            }
            EXPECT_EQ(read, firstRead);
            EXPECT_EQ(results, firstResults);
        }
        // And what the code page 936 file gives is the list as written.
        const Records tail(firstRead.end() - 3, firstRead.end());
        EXPECT_EQ(tail, gbk(kLinksRead)) << length;
        EXPECT_EQ(firstResults[0], gbk(Records{kLinksRead[0]})) << length;
        EXPECT_EQ(firstResults[1], gbk(Records{kLinksRead[0]})) << length;
        EXPECT_EQ(firstResults[2], gbk(Records{kLinksRead[1]})) << length; // full-width case
        EXPECT_EQ(firstResults[3], gbk(Records{kLinksRead[1]})) << length; // not the address
        EXPECT_EQ(firstResults[5].size(), text == kLinks ? 0u : 1u) << length;
    }
}

TEST_F(SavedAsUtf8, CharactersTheCodePageLacksBecomeQuestionMarks) {
    EXPECT_EQ(homeList("笑😀\nhttp://a/\n"), gbk(Records{{"笑?", "http://a/"}}));
    EXPECT_EQ(search("笑😀\nhttp://a/\n笑\nhttp://b/\n", "?"), gbk(Records{{"笑?", "http://a/"}}));
}

TEST_F(SavedAsUtf8, FilesThatAreNotUtf8KeepTheirBytes) {
    const std::pair<const char*, std::string> cases[] = {
        // Code page 936 text that is valid UTF-8 of two-byte characters: 陆路.
        {"code page 936 as two-byte UTF-8", "\xC2\xBD\xC2\xB7"},
        // Code page 936 text that is valid UTF-8 up to its fourth byte: 洹啊.
        {"code page 936 valid UTF-8 at first", "\xE4\xA1\xB0\xA1"},
        // A mark before "-" in a file of ASCII: no skip line.
        {"ASCII with a byte-order mark", kBom + "-a"},
        {"two-byte UTF-8 with a byte-order mark", kBom + "-Café"},
    };
    for (const auto& [name, title] : cases)
        EXPECT_EQ(homeList(title + "\nhttp://a/\n"), (Records{{title, "http://a/"}})) << name;
}

TEST_F(SavedAsUtf8, MarkBeforeASkipLineIsDroppedWithTheConversion) {
    EXPECT_EQ(homeList(kBom + "-注释\n标题\nhttp://a/\n"), gbk(Records{{"标题", "http://a/"}}));
}

TEST_F(SavedAsUtf8, CatalogNamesMemberFilesOfEitherEncoding) {
    folder.write("vtwzk.txt", gbk("库\nhttp://library/\n"));
    folder.write("vtml.txt", kBom + " 新闻 \r\n\r\n体育/足 球\r\n缺少\r\n新闻\r\n");
    folder.write("新闻.txt", "新闻一\nhttp://news/1\n");
    folder.write("体育/足球.txt", gbk("足球一\nhttp://football/1\n"));
    LoadCatalog(state);
    LoadLibrary(state);
    ASSERT_EQ(state.CatalogCount, 4);
    EXPECT_EQ(state.CatalogTable[1].Title, gbk("新闻"));
    EXPECT_EQ(state.CatalogTable[2].Title, gbk("体育/足球"));
    EXPECT_EQ(recordsOf(state.LibraryTable, state.ListCount),
              gbk(Records{{"库", "http://library/"},
                          {"新闻一", "http://news/1"},
                          {"足球一", "http://football/1"},
                          {"新闻一", "http://news/1"}}));
}

} // namespace
} // namespace vantorel
