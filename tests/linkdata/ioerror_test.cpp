#include "linkdata/datafile.h"
#include "linkdata/ioerror.h"
#include "linkdata/linklistfile.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/resource.h>

namespace vantorel {
namespace {

TEST(InOutError, MessagesByNumber) {
    const std::pair<int, const char*> cases[] = {
        {2, "File not found"},     {3, "Invalid filename"}, {4, "Too many open files"},
        {5, "File access denied"}, {100, "I/O error 100"},  {32, "I/O error 32"}};
    for (const auto& [code, message] : cases) {
        EXPECT_EQ(InOutError::messageFor(code), message);
        EXPECT_STREQ(InOutError(code).what(), message);
    }
}

int openErrorCode(const std::string& path) {
    try {
        TextArena arena;
        ReadDataFile(path, arena);
    } catch (const InOutError& error) {
        return error.code();
    }
    return 0;
}

TEST(InOutError, ProvokedByTheFileSystem) {
    test::TempFolder folder;
    std::filesystem::create_directory(folder.path("dir.txt"));
    folder.write("plain", "x");
    EXPECT_EQ(openErrorCode(folder.path("missing.txt")), 2);
    EXPECT_EQ(openErrorCode(folder.path("nofolder/missing.txt")), 3);
    EXPECT_EQ(openErrorCode(folder.path("plain/missing.txt")), 3);
    EXPECT_EQ(openErrorCode(folder.path("dir.txt")), 5);
    EXPECT_EQ(openErrorCode(folder.path(std::string(5000, 'n'))), 3);
}

TEST(InOutError, OperatingSystemErrorsMapToNumbers) {
    const std::pair<int, int> cases[] = {{ENOTDIR, 3}, {ENAMETOOLONG, 3}, {ELOOP, 3},
                                         {EMFILE, 4},  {ENFILE, 4},       {EACCES, 5},
                                         {EPERM, 5},   {EISDIR, 5},       {EIO, 100}};
    for (const auto& [err, code] : cases)
        EXPECT_EQ(InOutError::codeFromSystemError(err, "/tmp/x"), code) << err;
    EXPECT_EQ(InOutError::codeFromSystemError(ENOENT, "/tmp/x"), 2);
    EXPECT_EQ(InOutError::codeFromSystemError(ENOENT, "/no/such/folder/x"), 3);
}

TEST(InOutError, TooManyOpenFiles) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' own checks need free file descriptors.
    GTEST_SKIP() << "not with sanitizers";
#endif
    test::TempFolder folder;
    folder.write("vtsy.txt", "A\na\n");
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    std::vector<int> held;
    rlimit tight = saved;
    tight.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    for (int fd; (fd = ::dup(0)) >= 0;)
        held.push_back(fd);
    const int code = openErrorCode(folder.path("vtsy.txt"));
    for (int fd : held)
        ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(code, 4);
}

TEST(InOutError, DirectoryAsHomeListIsAccessDenied) {
    test::TempFolder folder;
    std::filesystem::create_directory(folder.path("vtsy.txt"));
    LinkState state;
    state.ProgramDir = folder.dir();
    try {
        LoadHomeList(state, state.HomeTable);
        FAIL() << "no error raised";
    } catch (const InOutError& error) {
        EXPECT_STREQ(error.what(), "File access denied");
    }
}

} // namespace
} // namespace vantorel
