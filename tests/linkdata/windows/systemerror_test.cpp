// InOutError codes of GetLastError() values, and of the errors only Windows
// gives (a file held open by another program without sharing).

#include "linkdata/ioerror.h"
#include "linkdata/linklistfile.h"

#include "support/openerror.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace vantorel {
namespace {

using test::openErrorCode;

TEST(InOutError, OperatingSystemErrorsMapToNumbers) {
    const std::pair<DWORD, int> cases[] = {
        {ERROR_FILE_NOT_FOUND, 2},        {ERROR_PATH_NOT_FOUND, 3},       {ERROR_INVALID_NAME, 3},
        {ERROR_BAD_PATHNAME, 3},          {ERROR_FILENAME_EXCED_RANGE, 3}, {ERROR_DIRECTORY, 3},
        {ERROR_INVALID_DRIVE, 3},         {ERROR_BAD_NETPATH, 3},          {ERROR_BAD_NET_NAME, 3},
        {ERROR_CANT_RESOLVE_FILENAME, 3}, {ERROR_TOO_MANY_OPEN_FILES, 4},  {ERROR_ACCESS_DENIED, 5},
        {ERROR_SHARING_VIOLATION, 5},     {ERROR_LOCK_VIOLATION, 5},       {ERROR_CRC, 100},
        {ERROR_NOT_READY, 100},           {ERROR_HANDLE_EOF, 100}};
    for (const auto& [error, code] : cases)
        EXPECT_EQ(InOutError::codeFromSystemError(static_cast<int>(error), "C:\\x"), code) << error;
}

/// Holds `path` open for writing, sharing it with no one, as long as it lives.
class HeldWithoutSharing {
public:
    explicit HeldWithoutSharing(const std::wstring& path)
        : file_(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldWithoutSharing() {
        if (held())
            ::CloseHandle(file_);
    }
    HeldWithoutSharing(const HeldWithoutSharing&) = delete;
    HeldWithoutSharing& operator=(const HeldWithoutSharing&) = delete;

    bool held() const { return file_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE file_;
};

TEST(InOutError, FileHeldOpenWithoutSharingIsAccessDenied) {
    test::TempFolder folder;
    folder.write("vtsy.txt", "A\na\n");
    LinkState state;
    state.ProgramDir = folder.dir();
    {
        const HeldWithoutSharing other(std::filesystem::path(folder.path("vtsy.txt")).wstring());
        ASSERT_TRUE(other.held());
        EXPECT_EQ(openErrorCode(folder.path("vtsy.txt")), 5);
        try {
            LoadHomeList(state, state.HomeTable);
            FAIL() << "no error raised";
        } catch (const InOutError& error) {
            EXPECT_STREQ(error.what(), "File access denied");
        }
    }
    // Once the other program lets go, the file reads.
    EXPECT_EQ(openErrorCode(folder.path("vtsy.txt")), 0);
    LoadHomeList(state, state.HomeTable);
    EXPECT_EQ(state.HomeTable[1].Title, "A");
}

} // namespace
} // namespace vantorel
