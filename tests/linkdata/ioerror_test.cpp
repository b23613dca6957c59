/*
 * Checks the text InOutError gives for an error number, and which number a failed open yields,
 * first through openErrorCode and then through LoadHomeList.
 */
#include "linkdata/datafile.h"
#include "linkdata/ioerror.h"
#include "linkdata/linklistfile.h"

#include "support/openerror.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

// The system's own errors: posix/systemerror_test.cpp, windows/systemerror_test.cpp.

namespace vantorel {
namespace {

using test::openErrorCode;

TEST(InOutError, MessagesByNumber) {
    // 100 and 32 have no wording of their own and must fall back to "I/O error" and the number.
    const std::pair<int, const char*> cases[] = {
        {2, "File not found"},     {3, "Invalid filename"}, {4, "Too many open files"},
        {5, "File access denied"}, {100, "I/O error 100"},  {32, "I/O error 32"}};
    for (const auto& [code, message] : cases) {
        EXPECT_EQ(InOutError::messageFor(code), message);
        EXPECT_STREQ(InOutError(code).what(), message);
    }
}

TEST(InOutError, ProvokedByTheFileSystem) {
    test::TempFolder folder;
    std::filesystem::create_directory(folder.path("dir.txt"));
    folder.write("plain", "x");
    EXPECT_EQ(openErrorCode(folder.path("missing.txt")), 2);
    // A missing last name gives 2; a missing parent, or a plain file standing as the parent, gives
    // 3.
    EXPECT_EQ(openErrorCode(folder.path("nofolder/missing.txt")), 3);
    EXPECT_EQ(openErrorCode(folder.path("plain/missing.txt")), 3);
    EXPECT_EQ(openErrorCode(folder.path("dir.txt")), 5);
    // 5000 characters exceed the usual limit for one name, so this is 3, not 2.
    EXPECT_EQ(openErrorCode(folder.path(std::string(5000, 'n'))), 3);
}

TEST(InOutError, DirectoryAsHomeListIsAccessDenied) {
    test::TempFolder folder;
    std::filesystem::create_directory(folder.path("vtsy.txt"));
    LinkState state;
    state.ProgramDir = folder.dir();
    try {
        LoadHomeList(state, state.HomeTable);
        // Without this, a load that raises nothing would pass unnoticed.
        FAIL() << "no error raised";
    } catch (const InOutError& error) {
        EXPECT_STREQ(error.what(), "File access denied");
    }
}

} // namespace
} // namespace vantorel
