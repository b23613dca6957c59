// Data files saved as UTF-8 or as UTF-16 with a byte-order mark read as the
// same files in code page 936 do; any other file is read as its bytes stand.

#include "codepage/cp936.h"
#include "linkdata/library.h"
#include "linkdata/linklistfile.h"
#include "linkdata/search.h"

#include "support/records.h"
#include "support/tempfolder.h"
#include "support/utf16.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace vantorel {
namespace {

using test::Records;
using test::recordsOf;
using test::Titles;
using test::titlesOf;
using test::utf16BeFile;
using test::utf16LeFile;
using namespace std::string_literals;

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
    {"UTF-16 little endian", [](const std::string& text) { return utf16LeFile(text); }},
    {"UTF-16 big endian", [](const std::string& text) { return utf16BeFile(text); }},
};

class SavedAsUnicode : public ::testing::Test {
protected:
    SavedAsUnicode() { state.ProgramDir = folder.dir(); }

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

TEST_F(SavedAsUnicode, SameRecordsAndResultsAsCodePage936) {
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

TEST_F(SavedAsUnicode, CharactersTheCodePageLacksBecomeQuestionMarks) {
    EXPECT_EQ(homeList("笑😀\nhttp://a/\n"), gbk(Records{{"笑?", "http://a/"}}));
    EXPECT_EQ(search("笑😀\nhttp://a/\n笑\nhttp://b/\n", "?"), gbk(Records{{"笑?", "http://a/"}}));
}

TEST_F(SavedAsUnicode, FilesThatAreNotUnicodeKeepTheirBytes) {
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

    // Broken UTF-16 is split into lines as it stands, mark and NUL bytes included.
    EXPECT_EQ(homeList("\xFF\xFE"
                       "A\0\n\0B\0\n\0\0"s), // a byte left over
              (Records{{"\xFF\xFE"
                        "A\0"s,
                        "\0B\0"s}}));
    EXPECT_EQ(homeList("\xFE\xFF\0A\0\n\xDC\0\0\n"s), // a lone low surrogate
              (Records{{"\xFE\xFF\0A\0"s, "\xDC\0\0"s}}));
    // And UTF-16 without a mark is not guessed.
    EXPECT_EQ(homeList("A\0\n\0B\0\n\0"s), (Records{{"A\0"s, "\0B\0"s}}));
}

TEST_F(SavedAsUnicode, MarkBeforeASkipLineIsDroppedWithTheConversion) {
    EXPECT_EQ(homeList(kBom + "-注释\n标题\nhttp://a/\n"), gbk(Records{{"标题", "http://a/"}}));
}

// A library of five files, each saved in another way with CR LF lines: the
// library file and four member files, with a catalog saved in each way in turn.
TEST_F(SavedAsUnicode, LibraryOfEveryKindFindsEachFile) {
    const std::string names[] = {"新闻", "体育", "Ｖideo", "音乐"}; // the member files
    folder.write("vtwzk.txt", gbk("新闻 Video 库\r\nhttp://library/\r\n"));
    for (std::size_t i = 0; i < std::size(names); ++i)
        folder.write(names[i] + ".txt",
                     kEncodings[i + 1].encode("- " + names[i] + "\r\n新闻 Video " + names[i] +
                                              "\r\nhttp://member/" + std::to_string(i) + "\r\n"));
    std::string catalog;
    for (const std::string& name : names)
        catalog += " " + name + "\r\n";
    const Titles all = {gbk("新闻 Video 库"), gbk("新闻 Video 新闻"), gbk("新闻 Video 体育"),
                        gbk("新闻 Video Ｖideo"), gbk("新闻 Video 音乐")};
    for (const Encoding& encoding : kEncodings) {
        SCOPED_TRACE(encoding.name);
        folder.write("vtml.txt", encoding.encode(catalog));
        for (const std::string keyword : {"新闻", "VIDEO"}) {
            SearchLibrary(state, gbk(keyword), "");
            EXPECT_EQ(titlesOf(state.ResultTable, state.ListCount), all) << keyword;
        }
        EXPECT_EQ(state.CatalogCount, 4);
    }
}

TEST_F(SavedAsUnicode, CatalogNamesMemberFilesOfEitherEncoding) {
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
