#pragma once

#include "bookmarks/bookmarkimport.h"
#include "linkdata/linkstate.h"
#include "platform/announcer.h"
#include "platform/laterstart.h"
#include "platform/tedit.h"
#include "platform/tform.h"
#include "platform/tlabel.h"
#include "platform/trect.h"
#include "platform/winapi.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantorel {

/// Brings the bookmarks of the sources into the program's folder, as
/// bookmarks::importBookmarks does.
using BookmarkImport = std::function<bookmarks::ImportOutcome(
    const std::vector<std::filesystem::path>& sources, const std::filesystem::path& programFolder)>;

/// The tray icon's mouse events arrive as this message.
inline constexpr std::uint32_t TrayCallbackMessage = WM_USER + 200;

/// The main window: the title, the two input boxes and the link list view
/// below them.
class TForm1 : public platform::TForm {
public:
    /// Creates the window and its controls, fits it to the screen's work
    /// area and runs FormCreate. `state` holds the link tables and counters
    /// and must outlive the window.
    TForm1(LinkState& state, const std::string& programDir);
    ~TForm1() override;

    platform::TEdit* Edit1;
    platform::TEdit* Edit2;
    platform::TLabel* Label1;

    /// The link list view's labels: slot 2i-1 holds record i's title line,
    /// slot 2i its address line; slot 0 is not used. There are two slots for
    /// every record of the list shown; a slot holds a label while its row is
    /// built, which is near the part of the list that is seen, else null.
    std::vector<platform::TLabel*> LabelSlots;

    // Event handlers.
    void btnClick(platform::TLabel* Sender);
    void FormResize();
    void FormCreate();
    void Edit1KeyPress(char& Key);
    void Edit2KeyPress(char& Key);
    void EditKeyDown(platform::TEdit* Sender, int& Key);
    void btnKeyDown(platform::TLabel* Sender, int& Key);
    void btnKeyPress(platform::TLabel* Sender, char& Key);

    // Message handlers.
    void Dispatch(platform::TMessage& message) override;
    void WMSysCommand(platform::TMessage& message);
    void TrayCallback(platform::TMessage& message);

    // The tray.
    void HideToTray();
    void RestoreFromTray();
    /// Shows the window to a later start of the program: from the tray as
    /// RestoreFromTray does, a minimized one in its former size state; then
    /// brings it to the front with the keyboard for that start.
    void BringToFront(const platform::LaterStart& start);

    // Bookmark files dropped onto the window.
    /// What brings dropped files in; while it is empty, a drop does nothing.
    BookmarkImport ImportBookmarks;
    /// Imports the files, shows the outcome in a message and then the home
    /// list, as at start. The paths are UTF-8.
    void FilesDropped(const std::vector<std::string>& paths);

    // The link list view.
    void ShowList(const LinkTable& table);
    void ClearList();
    /// Whether an address line is a link: it begins with "http://",
    /// "https://" or "www.", exactly so (lower case, nothing before it).
    static bool IsLink(std::string_view text);
    void OpenLink(platform::TLabel* label);

protected:
    void Resize() override;
    void ClientViewChanged() override;

private:
    void createControls();
    void centre();
    platform::TLabel* newListLabel(std::string_view caption, int slot);

    // Rows are built as they come near the part of the list that is seen,
    // and released when they are far from it.
    void buildRecords(int first, int last);
    void buildRow(int record);
    void releaseRow(int record);
    void fillView();
    /// The records whose rows the part of the client area `seen` shows, at
    /// least partly, as {first, last}; last < first when none.
    std::pair<int, int> recordsSeen(const platform::TRect& seen) const;
    int rowsPerPage() const;

    // The keyboard way through the link rows.
    bool isLinkRecord(int record) const;
    int recordOf(const platform::TLabel* row) const;
    /// The next link record after `record` going by `step` (+1 or -1), or 0.
    int nextLinkRecord(int record, int step) const;
    int pageTarget(int record, int step) const;
    void focusRecord(int record);
    bool listHasFocus() const;
    void focusControl(platform::TControl* control);

    // The Enter sequence and the commands of the input boxes.
    enum class EnterVariant { Edit1, Edit2 };
    void runEnterSequence(EnterVariant variant);
    void RunSearch();
    void ReloadHomeList();
    void HideSecondBox();
    void ShowSecondBox();
    void ClearCommand();
    void ShowAboutEntry();
    void OpenSearchPage(EnterVariant variant);

    LinkState& state_;
    std::string programDir_;
    const LinkTable* shownTable_ = nullptr; ///< the table of the list shown
    int shownRecords_ = 0;                  ///< records of the list shown, ListCount at ShowList
    int shownLeft_ = 0;                     ///< Edit1's Left at ShowList, for every row of the list
    std::set<int> builtRecords_;            ///< records whose two labels exist
    bool filling_ = false;
    platform::Announcer* announcer_ = nullptr;   ///< tells screen readers the list's length
    platform::TEdit* rowsEnteredFrom_ = nullptr; ///< the box that Up from the first row returns to
};

/// The program's main window, set before FormCreate runs.
extern TForm1* Form1;

} // namespace vantorel
