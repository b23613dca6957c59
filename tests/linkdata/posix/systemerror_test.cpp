// InOutError codes of errno values, and of the errors only POSIX systems
// can be made to give (a tight limit of open files).

#include "linkdata/ioerror.h"

#include "support/openerror.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace vantorel {
namespace {

using test::openErrorCode;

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

} // namespace
} // namespace vantorel
