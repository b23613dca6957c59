/*
 * Writes chosen bytes to a temporary file and checks which lines TextFile makes of them. Each
 * table case is read twice, once with readLine into a reused string and once with readLineView,
 * and both must give the same lines. In both, atEnd is asked before each read, so a case also
 * fixes how many lines the file has. The single tests after the table use readLine alone, for
 * lines that cross a block and for reads past the end.
 */
#include "linkdata/textfile.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantorel {
namespace {

struct LineCase {
    // Becomes the last part of the test's name, so GoogleTest needs it unique in the table and
    // made of letters and digits.
    const char* name;
    std::string bytes;
    std::vector<std::string> lines; // read while the file is not at its end
    // GoogleTest finds this by argument-dependent lookup and prints the name where it would
    // otherwise dump the raw bytes.
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<std::string> readAll(const std::string& path) {
    TextFile file(path);
    std::vector<std::string> lines;
    std::string line;
    while (!file.atEnd()) {
        file.readLine(line);
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> readAllViews(const std::string& path) {
    TextFile file(path);
    std::vector<std::string> lines;
    // Each view is copied into a string before the next read, so the result does not depend on how
    // long a view stays valid.
    while (!file.atEnd())
        lines.emplace_back(file.readLineView());
    return lines;
}

class TextFileLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(TextFileLines, SplitsAsStated) {
    test::TempFolder folder;
    folder.write("f.txt", GetParam().bytes);
    EXPECT_EQ(readAll(folder.path("f.txt")), GetParam().lines);
    EXPECT_EQ(readAllViews(folder.path("f.txt")), GetParam().lines);
}

const std::string k15(15, 'x');
const std::string k16(16, 'x');
const std::string k47(47, 'x');
const std::string k63(63, 'x');
const std::string k64(64, 'x');

// An LF ends a line, a CR is dropped wherever it stands, and a Ctrl-Z cuts the rest of its line,
// or ends the file when it comes first. In CtrlZAt20 the Ctrl-Z is at offset 20 and its LF at 69,
// so the cut has to last beyond the first 64 bytes. Literals are broken after \x1A because a hex
// escape would swallow a following a, b or c.
INSTANTIATE_TEST_SUITE_P(
    Bytes, TextFileLines,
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
        LineCase{"CtrlZAt64", k64 + "\x1Az" + k16 + "\n" + k16 + "\n", {k64, k16}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(TextFile, ReadsLinesLongerThanItsBlock) {
    // With blocks of 256 KiB this line fills two and 188 KiB of a third, so it has to be joined
    // from three pieces.
    const std::string longLine(700 * 1024, 'x');
    test::TempFolder folder;
    folder.write("f.txt", longLine + "\r\n" + std::string(300, 'y'));
    EXPECT_EQ(readAll(folder.path("f.txt")),
              (std::vector<std::string>{longLine, std::string(300, 'y')}));
}

TEST(TextFile, CrLfSplitAcrossBlocksIsOneLineEnd) {
    // The block is 256 KiB: put the CR as its last byte and the LF after it.
    const std::string first(256 * 1024 - 1, 'a');
    test::TempFolder folder;
    folder.write("f.txt", first + "\r\nb");
    EXPECT_EQ(readAll(folder.path("f.txt")), (std::vector<std::string>{first, "b"}));
}

TEST(TextFile, ReadingPastTheEndGivesEmptyLines) {
    test::TempFolder folder;
    folder.write("f.txt", "a");
    TextFile file(folder.path("f.txt"));
    // Starts filled, so that the checks show each read replacing the old content, even when there
    // is nothing left to read.
    std::string line = "old";
    file.readLine(line);
    EXPECT_EQ(line, "a");
    EXPECT_TRUE(file.atEnd());
    file.readLine(line);
    EXPECT_EQ(line, "");
}

} // namespace
} // namespace vantorel
