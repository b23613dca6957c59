#include "unit1.h"

#include "linkdata/linklistfile.h"
#include "platform/errorreport.h"
#include "platform/tcolor.h"
#include "texts.h"

#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QPalette>
#include <QScreen>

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

/// Fonts with Chinese characters in the same serif style stand in for "宋体":
/// first the Song face of the simplified set, which is also the smallest
/// file, so that drawing the window maps little of it; the next ones hold
/// the characters it lacks.
void installFontSubstitutes() {
    QFont::insertSubstitutions(QStringLiteral("宋体"),
                               {"AR PL SungtiL GB", "AR PL UMing CN", "AR PL UMing TW",
                                "Noto Serif CJK SC", "WenQuanYi Zen Hei"});
}

QFont songFont(int pixelHeight) {
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(pixelHeight);
    font.setBold(true);
    return font;
}

platform::TEdit* newInputBox(QWidget* parent, const char* name, QRect bounds) {
    auto* box = new platform::TEdit(parent);
    box->setObjectName(name);
    box->setFont(songFont(20));
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, platform::toQColor(kInputFontColor));
    box->setPalette(palette);
    box->setFrame(false);
    box->setTextMargins(0, 0, 0, 0);
    box->setAutoSelect(false);
    box->setHideSelection(false);
    box->setGeometry(bounds);
    return box;
}

} // namespace

TForm1::TForm1(LinkState& state, const std::string& programDir)
    : state_(state), programDir_(programDir) {
    Form1 = this;
    installFontSubstitutes();
    setObjectName("Form1");
    setWindowTitle(texts::kWindowCaption);
    setIcon(QIcon(QStringLiteral(":/icons/vantorel.ico")));
    QFont formFont(QStringLiteral("MS Sans Serif"));
    formFont.setPixelSize(11);
    setFont(formFont);
    QPalette background = clientArea()->palette();
    background.setColor(QPalette::Window, platform::toQColor(kWindowColor));
    clientArea()->setPalette(background);
    clientArea()->setAutoFillBackground(true);
    setPalette(background);

    createControls();

    // The window fills the screen's work area from the start, so that the
    // list built at creation lines up with the box once it is maximized.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());

    platform::RunHandler([this] { FormCreate(); });
    // Where the window manager cannot tell the work area (Wayland), the
    // designed bounds are the window's normal size; it still opens maximized.
    setWaylandNormalSize(QSize(kFormWidth, kFormHeight));
}

TForm1::~TForm1() {
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::createControls() {
    Label1 = new platform::TLabel(clientArea());
    Label1->setObjectName("Label1");
    QFont titleFont = songFont(24);
    Label1->setFont(titleFont);
    Label1->setFontColor(kInputFontColor);
    Label1->setAutoSize(true);
    Label1->setCaption(texts::kTitleCaption);
    Label1->move(0, kLabel1Top);

    Edit1 = newInputBox(clientArea(), "Edit1", QRect(0, kEditTop, kEdit1Width, kEditHeight));
    Edit1->setText(texts::placeholder());
    Edit1->OnKeyPress = [this](char& key) { Edit1KeyPress(key); };
    Edit1->OnKeyDown = [this](platform::TEdit* box, int& key) { EditKeyDown(box, key); };
    Edit1->setAccessibleName(texts::kEdit1AccessibleName);

    Edit2 =
        newInputBox(clientArea(), "Edit2", QRect(kEdit2Left, kEditTop, kEdit2Width, kEditHeight));
    Edit2->hide();
    Edit2->OnKeyPress = [this](char& key) { Edit2KeyPress(key); };
    Edit2->OnKeyDown = [this](platform::TEdit* box, int& key) { EditKeyDown(box, key); };
    Edit2->setAccessibleName(texts::kEdit2AccessibleName);

    setTabOrder(Edit1, Edit2);
    Edit1->setFocus();
}

void TForm1::centre() {
    // The window's outer width, frame included, as far as it is seen.
    const int width = platform::visibleOuterWidth(*this);
    Label1->move((width - kLabel1CentringWidth) / 2, Label1->y());
    Edit1->move((width - kEdit1Width) / 2, Edit1->y());
    updateScrollRange();
}

void TForm1::FormCreate() {
    centre();
    state_.ProgramDir = programDir_;
    LoadHomeList(state_, state_.HomeTable);
    ShowList(state_.HomeTable);
}

void TForm1::FormResize() {
    centre();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    TForm::resizeEvent(event);
    FormResize();
}

void TForm1::Dispatch(platform::TMessage& message) {
    switch (message.Msg) {
    case platform::WM_SYSCOMMAND:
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
