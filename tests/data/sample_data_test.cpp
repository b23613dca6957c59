// Reads the sample data files committed in data/ the way the program does.
#include "codepage/cp936.h"
#include "linkdata/library.h"
#include "linkdata/linklistfile.h"
#include "linkdata/search.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vantorel {
namespace {

const std::string kDataDir = VANTOREL_SAMPLE_DATA_DIR;

std::string ReadBytes(const std::string& name) {
    std::ifstream in(kDataDir + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The link rule of the list view, restated for the data it is checked on.
bool IsLinkAddress(std::string_view address) {
    return StartsWith(address, "http://") || StartsWith(address, "https://") ||
           StartsWith(address, "www.");
}

class SampleData : public ::testing::Test {
protected:
    SampleData() { state.ProgramDir = kDataDir; }

    std::vector<std::string> titlesUtf8(const LinkTable& table) const {
        std::vector<std::string> titles;
        for (int i = 1; i <= state.ListCount; ++i)
            titles.push_back(cp936::toUtf8(table[i].Title));
        return titles;
    }

    LinkState state;
};

TEST_F(SampleData, FilesAreCodePage936WithCrLfLineEnds) {
    for (const char* name : {"vtsy.txt", "vtwzk.txt", "vtml.txt", "dev.txt", "news.txt"}) {
        SCOPED_TRACE(name);
        const std::string bytes = ReadBytes(name);
        ASSERT_FALSE(bytes.empty());
        // Every byte sequence is a code page 936 character: decoding and
        // encoding again gives the same bytes, with no replacement character.
        const std::string utf8 = cp936::toUtf8(bytes);
        EXPECT_EQ(utf8.find("\xEF\xBF\xBD"), std::string::npos);
        EXPECT_EQ(cp936::fromUtf8(utf8), bytes);
        EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF") << "UTF-8 byte-order mark";
        EXPECT_TRUE(bytes.ends_with("\r\n"));
        for (std::size_t at = bytes.find('\n'); at != std::string::npos;
             at = bytes.find('\n', at + 1))
            ASSERT_TRUE(at > 0 && bytes[at - 1] == '\r') << "bare LF at byte " << at;
    }
    // Chinese text is stored in code page 936, not in UTF-8.
    const std::string home = ReadBytes("vtsy.txt");
    EXPECT_NE(home.find(cp936::fromUtf8("维基百科")), std::string::npos);
    EXPECT_EQ(home.find("维基百科"), std::string::npos);
}

TEST_F(SampleData, HomeListHoldsEightLinksOneOfThemHttps) {
    LoadHomeList(state, state.HomeTable);
    ASSERT_EQ(state.ListCount, 8);
    EXPECT_EQ(titlesUtf8(state.HomeTable).front(), "Debian 官方网站 Debian home page");
    int links = 0, www = 0, https = 0;
    for (int i = 1; i <= state.ListCount; ++i) {
        const std::string_view address = state.HomeTable[i].Address;
        links += IsLinkAddress(address);
        www += StartsWith(address, "www.");
        https += StartsWith(address, "https://");
    }
    EXPECT_EQ(links, 8);
    EXPECT_EQ(www, 1);
    EXPECT_EQ(https, 1);
}

TEST_F(SampleData, CatalogNamesTheTwoMemberFiles) {
    LoadCatalog(state);
    ASSERT_EQ(state.CatalogCount, 2);
    EXPECT_EQ(state.CatalogTable[1].Title, "dev");
    EXPECT_EQ(state.CatalogTable[2].Title, "news");
    for (int i = 1; i <= state.CatalogCount; ++i) {
        const auto path = MemberFilePath(state.ProgramDir, state.CatalogTable[i].Title);
        ASSERT_TRUE(path.has_value());
        EXPECT_TRUE(FileExists(*path)) << *path;
    }
}

TEST_F(SampleData, LibraryAndMembersHoldFiftyLinks) {
    LoadCatalog(state);
    LoadLibrary(state);
    ASSERT_EQ(state.ListCount, 30 + 10 + 10);
    // Every pair is a title and a link address: a stray line would shift the
    // pairs and put a title where an address belongs.
    for (int i = 1; i <= state.ListCount; ++i) {
        const LinkRecord& record = state.LibraryTable[i];
        EXPECT_TRUE(IsLinkAddress(record.Address)) << i << ": " << record.Address;
        EXPECT_FALSE(IsLinkAddress(record.Title)) << i << ": " << record.Title;
        EXPECT_FALSE(StartsWith(record.Title, "-")) << i << ": " << record.Title;
    }
    const auto titles = titlesUtf8(state.LibraryTable);
    EXPECT_EQ(titles[29], "维基词典 Wiktionary");                   // last of vtwzk.txt
    EXPECT_EQ(titles[30], "Ninja 构建系统 Ninja build");            // first of dev.txt
    EXPECT_EQ(titles[49], "维基百科（英文） Wikipedia in English"); // last of news.txt
}

TEST_F(SampleData, SearchFindsMapsInLibraryAndMemberFile) {
    SearchLibrary(state, cp936::fromUtf8("地图"), "");
    EXPECT_EQ(titlesUtf8(state.ResultTable),
              (std::vector<std::string>{"OpenStreetMap 地图 OpenStreetMap", "百度地图 Baidu Maps",
                                        "高德地图 Amap", "谷歌地图 Google Maps"}));
}

TEST_F(SampleData, SearchIgnoresCaseOfLatinLetters) {
    SearchLibrary(state, "qt", "");
    EXPECT_EQ(titlesUtf8(state.ResultTable),
              (std::vector<std::string>{
                  "Qt 6 类参考 Qt 6 class reference", "Qt Widgets 模块 Qt Widgets module",
                  "Qt 系统托盘图标 QSystemTrayIcon", "Qt 样式表 Qt style sheets",
                  "Qt Creator 手册 Qt Creator manual", "Qt 信号与槽 Qt signals and slots"}));
}

} // namespace
} // namespace vantorel
