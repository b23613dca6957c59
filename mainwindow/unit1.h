#pragma once

#include "linkdata/linkstate.h"
#include "platform/tedit.h"
#include "platform/tform.h"
#include "platform/tlabel.h"

#include <QByteArray>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

/// The tray icon's mouse events arrive as this message.
inline constexpr std::uint32_t TrayCallbackMessage = platform::WM_USER + 200;

/// The main window: the title, the two input boxes and the link list view
/// below them.
class TForm1 : public platform::TForm {
    Q_OBJECT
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
    /// slot 2i its address line; slot 0 is not used.
    std::array<platform::TLabel*, 21> LabelSlots{};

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
    /// brings it to the front with the keyboard, using that start's
    /// activation token (empty when it had none).
    void BringToFront(const QByteArray& activationToken);

    // The link list view.
    void ShowList(const LinkTable& table);
    void ClearList();
    static bool IsLink(const std::string& text);
    void OpenLink(platform::TLabel* label);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void centre();
    platform::TLabel* newListLabel(std::string_view caption, int slot);

    // The keyboard way through the link rows.
    std::vector<platform::TLabel*> linkRows() const;
    bool listHasFocus() const;
    void focusControl(QWidget* control);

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
    int shownLabels_ = 0;                        ///< labels built by the last ShowList
    platform::TEdit* rowsEnteredFrom_ = nullptr; ///< the box that Up from the first row returns to
};

/// The program's main window, set before FormCreate runs.
extern TForm1* Form1;

} // namespace vantorel
