#include "linkdata/datafile.h"
#include "linkdata/ioerror.h"
#include "linkdata/linesplitter.h"

#include "support/scankinds.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantorel {
namespace {

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines; // read while the file is not at its end
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

/// The lines of the file at `path`, read whole and split while it is not at its end.
std::vector<std::string> readAll(const std::string& path) {
    TextArena arena;
    const std::span<char> bytes = ReadDataFile(path, arena);
    LineSplitter lines(bytes.data(), bytes.size());
    std::vector<std::string> texts;
    while (!lines.atEnd())
        texts.emplace_back(lines.next().text);
    return texts;
}

class DataFileLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(DataFileLines, SplitsAsStated) {
    test::TempFolder folder;
    folder.write("f.txt", GetParam().bytes);
    test::forEachScanKind([&] { EXPECT_EQ(readAll(folder.path("f.txt")), GetParam().lines); });
}

const std::string k15(15, 'x');
const std::string k16(16, 'x');
const std::string k47(47, 'x');
const std::string k63(63, 'x');
const std::string k64(64, 'x');
const std::string k4095(4095, 'x');

INSTANTIATE_TEST_SUITE_P(
    Bytes, DataFileLines,
    ::testing::Values(
        LineCase{"Empty", "", {}}, LineCase{"LfEnds", "a\nb\n", {"a", "b"}},
        LineCase{"CrLfEnds", "a\r\nb\r\n", {"a", "b"}},
        LineCase{"MixedEnds", "a\r\nb\nc", {"a", "b", "c"}},
        LineCase{"NoFinalLineEnd", "a\nb", {"a", "b"}},
        LineCase{"LoneCrDropped", "a\rb\nc", {"ab", "c"}},
        LineCase{"OnlyCrEndsAreOneLine", "a\rb\rc\r", {"abc"}},
        LineCase{"EmptyLinesKept", "\n\na\n", {"", "", "a"}},
        LineCase{"BlanksKept", "  \n x \n", {"  ", " x "}},
        LineCase{"CtrlZAtLineStartEnds",
                 "a\n\x1A"
                 "b\n",
                 {"a"}},
        LineCase{"CtrlZInsideLineCutsIt",
                 "ab\x1A"
                 "cd\nef\n",
                 {"ab", "ef"}},
        LineCase{"ByteOrderMarkKept", "\xEF\xBB\xBF-a\n", {"\xEF\xBB\xBF-a"}},
        LineCase{"NulBytesKept", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
        LineCase{"CrCrLf", "a\r\r\nb\n", {"a", "b"}}, LineCase{"CrFirst", "\rA\n\r\n", {"A", ""}},
        LineCase{"CrThenCtrlZ",
                 "a\r\x1A"
                 "b\r\nc\n",
                 {"a", "c"}},
        LineCase{"CtrlZThenCr", "a\x1A\r\nc\n", {"a", "c"}},
        LineCase{"LoneCrAtTheEnd", "a\r", {"a"}},
        // Line ends on either side of 16 bytes, which are looked at together.
        LineCase{"CrLfAt15", k15 + "\r\n" + k16 + "\r\n", {k15, k16}},
        LineCase{"LoneCrAt16", k16 + "\ry\n", {k16 + "y"}},
        LineCase{"CtrlZAt17", k16 + "y\x1Az\n" + k15 + "\n", {k16 + "y", k15}},
        // And on either side of 64 bytes, which are looked at in one round.
        LineCase{"CrLfAt5", "abcde\r\n" + k64 + "\n", {"abcde", k64}},
        LineCase{"CrLfAt63", k63 + "\r\n" + k64 + "\r\n" + k16 + "\n", {k63, k64, k16}},
        LineCase{"CtrlZAt20", k16 + "yyyy\x1Az" + k47 + "\n" + k16 + "\n", {k16 + "yyyy", k16}},
        LineCase{"LoneCrAt47", k47 + "\ry" + k16 + "\n", {k47 + "y" + k16}},
        LineCase{"CtrlZAt64", k64 + "\x1Az" + k16 + "\n" + k16 + "\n", {k64, k16}},
        // And on either side of 4 KiB, whose newline bitmap is built in one go.
        LineCase{"CrLfAt4095", k4095 + "\r\n" + k16 + "\n", {k4095, k16}},
        LineCase{"LoneCrAt4096", k4095 + "y\rz\n", {k4095 + "yz"}},
        LineCase{"LastLineEndsAt8193", k4095 + "\n" + k4095 + "\n" + "ab", {k4095, k4095, "ab"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(DataFile, ReadsLongLinesWhole) {
    const std::string longLine(700 * 1024, 'x');
    test::TempFolder folder;
    folder.write("f.txt", longLine + "\r\n" + std::string(300, 'y'));
    EXPECT_EQ(readAll(folder.path("f.txt")),
              (std::vector<std::string>{longLine, std::string(300, 'y')}));
}

TEST(DataFile, CrAtTheEndIsNotJoinedToTheNextFilesLf) {
    // The first file fills a whole batch of the newline bitmap (64 blocks of 64
    // bytes) and ends in a CR; the byte after it, where the splitter may
    // load, is the next file's LF.
    test::TempFolder folder;
    const std::string first(64 * 64 - 1, 'a');
    folder.write("a.txt", first + "\r");
    folder.write("b.txt", "\nb");
    TextArena arena;
    const std::span<char> bytes = ReadDataFile(folder.path("a.txt"), arena);
    ReadDataFile(folder.path("b.txt"), arena);
    LineSplitter lines(bytes.data(), bytes.size());
    const LineSplitter::Line line = lines.next();
    EXPECT_EQ(line.text, first);
    EXPECT_FALSE(line.asRead); // a lone CR
    EXPECT_TRUE(lines.atEnd());
}

TEST(DataFile, FilesFollowOneAnotherInTheArenaUnchanged) {
    // Each file's bytes are followed by readable room that the next file's
    // bytes take: what the splitter loads past one file's end is never used.
    test::TempFolder folder;
    folder.write("a.txt", "a\nb");
    folder.write("b.txt", std::string(63, 'c') + "\r");
    TextArena arena;
    const std::span<char> first = ReadDataFile(folder.path("a.txt"), arena);
    const std::span<char> second = ReadDataFile(folder.path("b.txt"), arena);
    LineSplitter lines(first.data(), first.size());
    EXPECT_EQ(lines.next().text, "a");
    EXPECT_EQ(lines.next().text, "b");
    EXPECT_TRUE(lines.atEnd());
    LineSplitter more(second.data(), second.size());
    EXPECT_EQ(more.next().text, std::string(63, 'c'));
    EXPECT_TRUE(more.atEnd());
}

TEST(DataFile, MissingFileAndFolderRaiseTheirErrors) {
    test::TempFolder folder;
    TextArena arena;
    EXPECT_THROW(ReadDataFile(folder.path("missing.txt"), arena), InOutError);
    try {
        ReadDataFile(folder.dir(), arena);
        FAIL() << "a folder was read";
    } catch (const InOutError& error) {
        EXPECT_EQ(error.code(), kAccessDeniedCode);
    }
}

TEST(LineSplitter, LinesWithALoneCrAreCompactedInPlaceAndSaySo) {
    std::string bytes = "ab\rc\r\nplain\nx\r\ry\x1Az\r\n" + std::string(64, '\0');
    LineSplitter lines(bytes.data(), bytes.size() - 64);
    const LineSplitter::Line first = lines.next();
    EXPECT_EQ(first.text, "abc");
    EXPECT_FALSE(first.asRead);
    EXPECT_EQ(first.text.data(), bytes.data()); // moved to the front of its own bytes
    const LineSplitter::Line plain = lines.next();
    EXPECT_EQ(plain.text, "plain");
    EXPECT_TRUE(plain.asRead);
    EXPECT_EQ(lines.next().text, "xy");
    EXPECT_TRUE(lines.atEnd());
}

TEST(LineSplitter, ReadingPastTheEndGivesEmptyLines) {
    std::string bytes = "a" + std::string(64, '\0');
    LineSplitter lines(bytes.data(), 1);
    EXPECT_EQ(lines.next().text, "a");
    EXPECT_TRUE(lines.atEnd());
    EXPECT_EQ(lines.next().text, "");
}

} // namespace
} // namespace vantorel
