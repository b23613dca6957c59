/*
 * Checks the benchmark library generator by writing libraries into temporary folders and reading
 * them back, as raw bytes and through the loading and searching code. The facts WriteLibrary
 * returns are held against what that code finds, so a mistake on either side shows as a mismatch.
 * A LinkState carries the folder in and the result out: ProgramDir is set before a load or search,
 * and ListCount is read before the next one replaces it. The last test applies the same check to
 * the benchmarks' own table.
 */
#include "benchcases.h"
#include "librarygen.h"

#include "linkdata/library.h"
#include "linkdata/linklistfile.h"
#include "linkdata/search.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace vantorel::bench {
namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keyed by file name, so comparing two folders does not depend on the order in which the directory
// lists them.
std::map<std::string, std::string> filesIn(const test::TempFolder& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.dir()))
        files[entry.path().filename().string()] = readFile(entry.path());
    return files;
}

/// True when every byte from 0x80 up begins a double-byte character of code
/// page 936 and no byte is a control character.
bool isPlainCodePage936(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // char may be signed, in which case bytes from 0x80 up would be negative and fail the
        // range checks.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F)
                return false;
            continue;
        }
        // The increment steps on to the second byte; a first byte at the very end has none and
        // fails. For B0 A1, B0 passes as the first, i moves to 1 and A1 passes as the second.
        if (byte < 0x81 || byte > 0xFE || ++i == text.size())
            return false;
        const auto trail = static_cast<unsigned char>(text[i]);
        if (trail < 0x40 || trail > 0xFE || trail == 0x7F)
            return false;
    }
    return true;
}

// Seed 7, 3000 records and five catalog members; the tests below count on these numbers.
constexpr LibraryOptions kSmall{7, 3000, 5};

TEST(LibraryGenerator, SameSeedGivesTheSameBytes) {
    test::TempFolder first;
    test::TempFolder again;
    test::TempFolder other;
    WriteLibrary(first.dir(), kSmall);
    WriteLibrary(again.dir(), kSmall);
    WriteLibrary(other.dir(), {8, 3000, 5});
    EXPECT_EQ(filesIn(first), filesIn(again));
    EXPECT_NE(filesIn(first).at("vtwzk.txt"), filesIn(other).at("vtwzk.txt"));
}

TEST(LibraryGenerator, WritesLibraryCatalogMembersAndHomeList) {
    test::TempFolder folder;
    const LibraryFacts facts = WriteLibrary(folder.dir(), kSmall);
    LinkState state;
    state.ProgramDir = folder.dir();
    LoadCatalog(state);
    LoadLibrary(state);
    EXPECT_EQ(state.CatalogCount, 5);
    EXPECT_EQ(state.ListCount, 3000);
    EXPECT_EQ(facts.records, 3000);

    const auto files = filesIn(folder);
    EXPECT_EQ(files.size(), 8u); // library, catalog, home list, five members
    // Summed without vtsy.txt, because the generator's own byte count leaves that file out.
    std::uint64_t bytes = 0;
    for (const auto& [name, text] : files)
        if (name != "vtsy.txt")
            bytes += text.size();
    EXPECT_EQ(facts.bytes, bytes);

    // Loading the home list replaces ListCount, 3000 before and 10 after, so it must follow the
    // checks on the library.
    LoadHomeList(state, state.HomeTable);
    EXPECT_EQ(state.ListCount, 10);
}

TEST(LibraryGenerator, RecordsHaveTheStatedShape) {
    test::TempFolder folder;
    WriteLibrary(folder.dir(), kSmall);
    LinkState state;
    state.ProgramDir = folder.dir();
    LoadCatalog(state);
    LoadLibrary(state);
    bool upper = false;
    bool lower = false;
    bool chinese = false;
    // The table counts from 1, so the last record is at ListCount itself.
    for (int i = 1; i <= state.ListCount; ++i) {
        const LinkRecord& record = state.LibraryTable[i];
        ASSERT_GE(record.Title.size(), 10u) << i;
        ASSERT_LE(record.Title.size(), 80u) << i;
        ASSERT_GE(record.Address.size(), 30u) << i;
        ASSERT_LE(record.Address.size(), 100u) << i;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        ASSERT_EQ(record.Address.view().rfind("http://", 0), 0u) << record.Address;
        ASSERT_TRUE(isPlainCodePage936(record.Title)) << i;
        for (const char byte : record.Title) {
            upper = upper || (byte >= 'A' && byte <= 'Z');
            lower = lower || (byte >= 'a' && byte <= 'z');
            chinese = chinese || (static_cast<unsigned char>(byte) >= 0xB0 &&
                                  static_cast<unsigned char>(byte) <= 0xF7);
        }
    }
    EXPECT_TRUE(upper && lower && chinese);

    const std::string library = filesIn(folder).at("vtwzk.txt");
    EXPECT_NE(library.find("\r\n"), std::string::npos); // some CR LF line ends
    EXPECT_NE(library.find("\n\n"), std::string::npos); // empty lines
    EXPECT_NE(library.find("\n-"), std::string::npos);  // note lines
}

TEST(LibraryGenerator, SearchesFindThePlantedKeywordsAsCounted) {
    test::TempFolder folder;
    const LibraryFacts facts = WriteLibrary(folder.dir(), {3, 20000, 60});
    // An empty second word means a search for one keyword. The expected numbers are those the
    // generator counted while writing.
    const struct {
        const char* first;
        const char* second;
        int expected;
    } cases[] = {
        {"qUOKKA", "", facts.rare},
        {kCommonWord, "", facts.common},
        {kChineseWord, "", facts.chinese},
        {kCommonWord, kChineseWord, facts.commonAndChinese},
    };
    LinkState state;
    state.ProgramDir = folder.dir();
    for (const auto& c : cases) {
        // Without this, a generator that planted nothing and a search that found nothing would
        // agree at 0 and pass.
        EXPECT_GT(c.expected, 0) << c.first;
        SearchLibrary(state, c.first, c.second);
        EXPECT_EQ(state.ListCount, c.expected) << c.first << " / " << c.second;
    }
}

TEST(LibraryGenerator, UnseenMixHasSeriesHttpsAndCrLfFiles) {
    test::TempFolder folder;
    WriteLibrary(folder.dir(), {5, 3000, 5, TitleMix::Unseen});
    const auto files = filesIn(folder);
    const std::string& library = files.at("vtwzk.txt");
    const std::string& member = files.at("links01.txt");
    EXPECT_EQ(library.find("\r\n"), std::string::npos); // the first file: LF only
    // As many CR as LF, so no line of the member ends in LF alone.
    EXPECT_EQ(std::count(member.begin(), member.end(), '\n'),
              std::count(member.begin(), member.end(), '\r')); // the second: CR LF only
    // The leading newline ties the match to the start of a line.
    EXPECT_NE(library.find("\nhttps://www.site"), std::string::npos);
    EXPECT_EQ(library.find("http://"), std::string::npos);
    EXPECT_NE(library.find("\nmusic"), std::string::npos);
    EXPECT_NE(library.find("\ntrack"), std::string::npos);
}

// Each case of the benchmarks' table selects the count it declares, so that
// a change to the generator or the search shows here, not as a benchmark
// that fails or times another answer.
TEST(BenchCases, EachSelectsItsDeclaredCount) {
    // Grouped by library, so each one is generated once and serves every row that names it.
    std::map<std::string, std::vector<BenchCase>> byLibrary;
    for (const BenchCase& row : readCases())
        byLibrary[row.library].push_back(row);
    ASSERT_FALSE(byLibrary.empty());
    for (const auto& [name, rows] : byLibrary) {
        const auto options = libraryNamed(name);
        // Stops at a name the table uses but libraryNamed does not know, before the options are
        // dereferenced.
        ASSERT_TRUE(options) << name;
        test::TempFolder folder;
        WriteLibrary(folder.dir(), *options);
        LinkState state;
        state.ProgramDir = folder.dir();
        for (const BenchCase& row : rows) {
            SearchLibrary(state, row.first, row.second);
            EXPECT_EQ(state.ListCount, row.count) << row.id();
        }
    }
}

} // namespace
} // namespace vantorel::bench
