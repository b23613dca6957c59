// Files dropped onto the window (WM_DROPFILES, as the shell posts it once a
// drop is over): their paths handed to the import as UTF-8, the outcome in
// a message box, then the home list as at start.

#include "formfixture.h"

#include <cstring>
#include <filesystem>
#include <shlobj.h>

namespace vantorel::test {
namespace {

/// A drop of `paths` as the shell hands it over: a DROPFILES record with
/// the paths in UTF-16, each ended by a null, and one more at the end.
HGLOBAL dropOf(const std::vector<std::wstring>& paths) {
    std::wstring names;
    for (const std::wstring& path : paths)
        names += path + L'\0';
    names += L'\0';
    const std::size_t bytes = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GHND, bytes);
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(),
                names.size() * sizeof(wchar_t));
    ::GlobalUnlock(memory);
    return memory;
}

class FileDropTest : public FormTest {
protected:
    /// Answers the import with `status` and `message`, keeping what it was asked.
    void answerImport(int status, std::string message) {
        form->ImportBookmarks = [this, status,
                                 message](const std::vector<std::filesystem::path>& sources,
                                          const std::filesystem::path& programFolder) {
            importedSources = sources;
            importFolder = programFolder;
            ++imports;
            return bookmarks::ImportOutcome{status, message};
        };
    }

    std::vector<std::filesystem::path> importedSources;
    std::filesystem::path importFolder;
    int imports = 0;
};

TEST_F(FileDropTest, DroppedFilesAreImportedTheOutcomeShownAndThenTheHomeList) {
    struct Case {
        int status;
        std::string message;
        std::wstring shown;
    };
    const std::string dir = folder().dir();
    folder().write("vtwzk.txt", "Found\r\nhttp://found.example/\r\n");
    for (const Case& c :
         {Case{0, "2 links from 书签.html into 书签.txt", L"2 links from 书签.html into 书签.txt"},
          Case{1, "书签.html: not a bookmarks file", L"书签.html: not a bookmarks file"}}) {
        answerImport(c.status, c.message);
        // A search result is shown when the files come.
        form->Edit1->setText("found");
        ::SetFocus(windowOf(form->Edit1));
        press(VK_RETURN);
        ASSERT_EQ(form->LabelSlots.size(), 3u);

        BoxWatcher boxes;
        const std::wstring file = L"C:\\用户\\书签.html";
        ::PostMessageW(window(), WM_DROPFILES,
                       reinterpret_cast<::WPARAM>(dropOf({file, L"D:\\other file.json"})), 0);
        pumpMessages();

        EXPECT_EQ(imports, 1);
        imports = 0;
        EXPECT_EQ(importedSources,
                  (std::vector<std::filesystem::path>{file, L"D:\\other file.json"}));
        EXPECT_EQ(importFolder, std::filesystem::path(std::u8string(dir.begin(), dir.end())));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, c.shown);
        EXPECT_EQ(boxes.shown[0].title, L"platform_windows_tests");
        EXPECT_EQ(boxes.shown[0].owner, window());
        // The home list's 12 records, as at start.
        EXPECT_EQ(form->LabelSlots.size(), 25u);
    }
}

} // namespace
} // namespace vantorel::test
