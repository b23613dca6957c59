#include "linkdata/textfile.h"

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

class TextFileLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(TextFileLines, SplitsAsStated) {
    test::TempFolder folder;
    folder.write("f.txt", GetParam().bytes);
    EXPECT_EQ(readAll(folder.path("f.txt")), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, TextFileLines,
    ::testing::Values(
        LineCase{"Empty", "", {}},
        LineCase{"LfEnds", "a\nb\n", {"a", "b"}},
        LineCase{"CrLfEnds", "a\r\nb\r\n", {"a", "b"}},
        LineCase{"MixedEnds", "a\r\nb\nc", {"a", "b", "c"}},
        LineCase{"NoFinalLineEnd", "a\nb", {"a", "b"}},
        LineCase{"LoneCrDropped", "a\rb\nc", {"ab", "c"}},
        LineCase{"OnlyCrEndsAreOneLine", "a\rb\rc\r", {"abc"}},
        LineCase{"EmptyLinesKept", "\n\na\n", {"", "", "a"}},
        LineCase{"BlanksKept", "  \n x \n", {"  ", " x "}},
        LineCase{"CtrlZAtLineStartEnds", "a\n\x1A" "b\n", {"a"}},
        LineCase{"CtrlZInsideLineCutsIt", "ab\x1A" "cd\nef\n", {"ab", "ef"}},
        LineCase{"ByteOrderMarkKept", "\xEF\xBB\xBF-a\n", {"\xEF\xBB\xBF-a"}},
        LineCase{"NulBytesKept", std::string("a\0b\n", 4), {std::string("a\0b", 3)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextFile, ReadsLinesLongerThanItsBlock) {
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
    std::string line = "old";
    file.readLine(line);
    EXPECT_EQ(line, "a");
    EXPECT_TRUE(file.atEnd());
    file.readLine(line);
    EXPECT_EQ(line, "");
}

} // namespace
} // namespace vantorel
