/*
 * Builds the main window, lays it out and passes window events on to the list view and the tray
 * code. The constructor makes the controls, fits the window to the work area and then runs
 * FormCreate, which centres the title and first box, loads the home table and shows it. That order
 * matters, since ShowList takes the left edge of its rows from Edit1. Afterwards a resize centres
 * again, and a change of the client view lets fillView build and release rows.
 */
#include "unit1.h"

#include "linkdata/linklistfile.h"
#include "platform/errorreport.h"
#include "platform/tcolor.h"
#include "platform/tfont.h"
#include "texts.h"

namespace vantorel {

TForm1* Form1 = nullptr;

namespace {

constexpr int kFormWidth = 1032; // the designed outer bounds
constexpr int kFormHeight = 746;
constexpr platform::TColor kWindowColor = 0xF7F7F7;
constexpr platform::TColor kInputFontColor = 0x848284; // red 132, green 130, blue 132
constexpr int kEditTop = 100;
constexpr int kEditHeight = 20;
constexpr int kEdit1Width = 800;
constexpr int kEdit2Left = 608;
constexpr int kEdit2Width = 200;
constexpr int kLabel1Top = 40;
constexpr int kLabel1CentringWidth = 174;

platform::TFont songFont(int pixelHeight) {
    return {texts::songFace(), pixelHeight, true, GB2312_CHARSET};
}

platform::TEdit* newInputBox(platform::TForm& form, const char* name, platform::TRect bounds) {
    auto* box = new platform::TEdit(form);
    box->setName(name);
    box->setFont(songFont(20));
    box->setFontColor(kInputFontColor);
    box->setFrame(false);
    box->setAutoSelect(false);
    box->setHideSelection(false);
    box->setBounds(bounds);
    return box;
}

} // namespace

TForm1::TForm1(LinkState& state, const std::string& programDir)
    : state_(state), programDir_(programDir) {
    Form1 = this;
    setName("Form1");
    setCaption(texts::windowCaption());
    setIcon("vantorel");
    setFont({"MS Sans Serif", 11, false, DEFAULT_CHARSET});
    setColor(kWindowColor);

    // Made before the bounds are set and FormCreate runs: centre(), which a resize also calls,
    // dereferences Label1 and Edit1.
    createControls();

    // The window fills the screen's work area from the start, so that the
    // list built at creation lines up with the box once it is maximized.
    if (const platform::TRect area = platform::primaryWorkArea(); area.Width() > 0)
        setBounds(area);

    OnFilesDropped = [this](const std::vector<std::string>& paths) { FilesDropped(paths); };

    platform::RunHandler([this] { FormCreate(); });
    // Where the window system keeps the work area to itself, the designed
    // bounds are the window's normal size; it still opens maximized.
    setDesignedSize(kFormWidth, kFormHeight);
}

// Form1 is cleared only while it points here, so destroying an older window leaves a newer one's
// pointer alone.
TForm1::~TForm1() {
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::createControls() {
    Label1 = new platform::TLabel(*this);
    Label1->setName("Label1");
    Label1->setFont(songFont(24));
    Label1->setFontColor(kInputFontColor);
    Label1->setAutoSize(true);
    Label1->setCaption(texts::kTitleCaption);
    Label1->move(0, kLabel1Top);

    Edit1 =
        newInputBox(*this, "Edit1", platform::TRect::Sized(0, kEditTop, kEdit1Width, kEditHeight));
    Edit1->setText(texts::placeholder());
    Edit1->OnKeyPress = [this](char& key) { Edit1KeyPress(key); };
    Edit1->OnKeyDown = [this](platform::TEdit* box, int& key) { EditKeyDown(box, key); };
    Edit1->setAccessibleName(texts::edit1AccessibleName());

    Edit2 = newInputBox(*this, "Edit2",
                        platform::TRect::Sized(kEdit2Left, kEditTop, kEdit2Width, kEditHeight));
    Edit2->hide();
    Edit2->OnKeyPress = [this](char& key) { Edit2KeyPress(key); };
    Edit2->OnKeyDown = [this](platform::TEdit* box, int& key) { EditKeyDown(box, key); };
    Edit2->setAccessibleName(texts::edit2AccessibleName());

    setTabOrder(*Edit1, *Edit2);
    Edit1->setFocus();

    // Must exist before ShowList, which announces the list's length through it.
    announcer_ = new platform::Announcer(*this);
}

// At a width of 1032 the title goes to (1032 - 174) / 2 = 429 and Edit1 to (1032 - 800) / 2 = 116;
// at 700 Edit1's left is -50. Edit2 and rows already built are not moved.
void TForm1::centre() {
    // The window's outer width, frame included, as far as it is seen.
    const int width = platform::visibleOuterWidth(*this);
    Label1->move((width - kLabel1CentringWidth) / 2, Label1->Top());
    Edit1->move((width - kEdit1Width) / 2, Edit1->Top());
    updateScrollRange();
}

void TForm1::FormCreate() {
    centre();
    state_.ProgramDir = programDir_;
    LoadHomeList(state_, state_.HomeTable);
    // ShowList keeps a pointer to this table, so rows built later are read from HomeTable itself,
    // not from a copy.
    ShowList(state_.HomeTable);
}

void TForm1::FormResize() {
    centre();
}

void TForm1::Resize() {
    FormResize();
}

void TForm1::ClientViewChanged() {
    fillView();
}

// The two messages handled here do not reach TForm::Dispatch; WMSysCommand hands what it does not
// take to DefWindowProcA.
void TForm1::Dispatch(platform::TMessage& message) {
    switch (message.Msg) {
    case WM_SYSCOMMAND:
        WMSysCommand(message);
        break;
    case TrayCallbackMessage:
        TrayCallback(message);
        break;
    default:
        TForm::Dispatch(message);
    }
}

} // namespace vantorel
