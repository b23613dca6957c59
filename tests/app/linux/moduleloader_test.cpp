// Which folders and files the launcher takes the window module from: code
// that runs as the user, so only from places no one else can change, and
// never a file cut short, which the loader would map and die on (SIGBUS).

#include "app/linux/moduleloader.h"
#include "app/linux/programfolder.h"
#include "support/tempfolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using vantorel::test::TempFolder;

// The empty braces stand for the end-of-stream iterator. A file that cannot be opened gives an
// empty string, which the size check on the whole module catches.
std::string bytesOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ModuleLoader, FoldersOthersMayChangeArePassedOver) {
    TempFolder folder;
    const std::string dir = folder.path("");
    EXPECT_EQ(vantorel::untrustedFolderReason(dir), "");
    // Writable by the group, by everyone else, and by both: either bit alone is enough to refuse
    // the folder.
    for (const mode_t mode : {0770u, 0707u, 0777u}) {
        ASSERT_EQ(::chmod(dir.c_str(), mode), 0);
        EXPECT_EQ(vantorel::untrustedFolderReason(dir), "others may write to it") << mode;
    }
    ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
    EXPECT_EQ(vantorel::untrustedFolderReason(dir), "");

    const std::string link = folder.path("link");
    ASSERT_EQ(::symlink(dir.c_str(), link.c_str()), 0);
    // The link leads to the folder just accepted, so the refusal shows that the link itself is
    // judged and not its target.
    EXPECT_EQ(vantorel::untrustedFolderReason(link), "it is no folder");
    EXPECT_NE(vantorel::untrustedFolderReason(folder.path("missing")), "");
    // Only root can give a folder away. It comes last because the folder stays with the other user
    // afterwards.
    if (::getuid() == 0) {
        ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
        EXPECT_EQ(vantorel::untrustedFolderReason(dir), "it belongs to another user");
    }
}

TEST(ModuleLoader, WholeModulesAloneAreUsed) {
    const std::string real = VANTOREL_TEST_MODULE;
    ASSERT_EQ(vantorel::unusableModuleReason(real), "");
    const std::string whole = bytesOf(real);
    // The 64 KiB case below must really lack something; with a smaller module substr would return
    // the whole of it.
    ASSERT_GT(whole.size(), 64u * 1024);

    TempFolder folder;
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The cuts run from 64 bytes to a single byte missing and keep the module's beginning, so they
    // count as cut short. Text and an empty file have no such beginning and get the other reason.
    const Case cases[] = {
        {"4 KiB of it", whole.substr(0, 4096), "it is cut short"},
        {"64 KiB of it", whole.substr(0, 64 * 1024), "it is cut short"},
        {"half of it", whole.substr(0, whole.size() / 2), "it is cut short"},
        {"all but its last byte", whole.substr(0, whole.size() - 1), "it is cut short"},
        {"its header alone", whole.substr(0, 64), "it is cut short"},
        {"text", "not a module\n", "it is no shared object of this machine"},
        {"empty", "", "it is no shared object of this machine"},
    };
    for (const Case& c : cases) {
        const std::string file = folder.path(c.name);
        folder.write(c.name, c.bytes);
        // A fixed mode, so that the umask cannot make the file writable by others and bring up
        // that reason in place of the expected one.
        ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
        EXPECT_EQ(vantorel::unusableModuleReason(file), c.reason) << c.name;
    }

    const std::string copy = folder.path("copy.so");
    folder.write("copy.so", whole);
    ASSERT_EQ(::chmod(copy.c_str(), 0644), 0);
    EXPECT_EQ(vantorel::unusableModuleReason(copy), "");
    ASSERT_EQ(::chmod(copy.c_str(), 0666), 0);
    EXPECT_EQ(vantorel::unusableModuleReason(copy), "others may write to it");
    // Put back so that the link below is refused for being a link and not for its target's mode.
    ASSERT_EQ(::chmod(copy.c_str(), 0644), 0);
    const std::string link = folder.path("link.so");
    ASSERT_EQ(::symlink(copy.c_str(), link.c_str()), 0);
    EXPECT_NE(vantorel::unusableModuleReason(link), "");
    EXPECT_NE(vantorel::unusableModuleReason(folder.path("")), "");
}

TEST(ModuleLoader, TheProgramFolderIsTheRealOneWithItsDelimiter) {
    std::error_code error;
    const std::filesystem::path real =
        std::filesystem::canonical("/proc/self/exe", error).parent_path();
    ASSERT_FALSE(error);
    // parent_path() leaves no slash at the end, so the delimiter is added for the comparison.
    EXPECT_EQ(vantorel::programFolder(nullptr), real.string() + "/");
}

} // namespace
