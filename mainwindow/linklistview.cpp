// The link list view: two labels per record, a title line and an address
// line, under the input boxes.

#include "unit1.h"

#include "platform/shell.h"

#include <algorithm>

namespace vantorel {

namespace {

constexpr platform::TColor ListTextColor = 0x424142; // red 66, green 65, blue 66
constexpr platform::TColor ListLinkColor = 0xFF6A6A; // red 106, green 106, blue 255
constexpr int kListFontPoints = 15;
constexpr int kRowHeight = 30;
constexpr int kListTop = 120; // slot s stands at s * 30 + 120
constexpr int kMostRecordsShown = 10;

} // namespace

bool TForm1::IsLink(const std::string& text) {
    return text.starts_with("http://") || text.starts_with("www.");
}

platform::TLabel* TForm1::newListLabel(std::string_view caption, int slot) {
    // The font is set whole and before the caption, and AutoSize last, so
    // that the label lays out its caption once instead of at every change.
    static const QFont listFont = platform::TLabel::fontOf(QStringLiteral("宋体"), kListFontPoints);
    auto* label = new platform::TLabel(clientArea());
    LabelSlots[static_cast<size_t>(slot)] = label;
    label->setFont(listFont);
    label->setCaption(caption);
    label->setAutoSize(true);
    label->move(Edit1->x(), slot * kRowHeight + kListTop);
    return label;
}

void TForm1::ShowList(const LinkTable& table) {
    // The view holds ten records; a longer list shows its first ten.
    const int records = std::clamp(state_.ListCount, 0, kMostRecordsShown);
    state_.RecordCursor = 1;
    state_.LabelCursor = 1;
    while (state_.LabelCursor <= 2 * records) {
        const LinkRecord& record = table[state_.RecordCursor];
        platform::TLabel* title = newListLabel(record.Title, state_.LabelCursor);
        title->setFontColor(ListTextColor);
        title->show();
        ++state_.LabelCursor;

        platform::TLabel* address = newListLabel(record.Address, state_.LabelCursor);
        if (IsLink(address->Caption())) {
            address->setFontColor(ListLinkColor);
            address->OnClick = [this](platform::TLabel* sender) { btnClick(sender); };
            address->OnKeyDown = [this](platform::TLabel* sender, int& key) {
                btnKeyDown(sender, key);
            };
            address->OnKeyPress = [this](platform::TLabel* sender, char& key) {
                btnKeyPress(sender, key);
            };
        } else {
            address->setFontColor(ListTextColor);
        }
        // Shown once it is complete, so that assistive technologies learn
        // of a link row as a link.
        address->show();
        ++state_.LabelCursor;
        ++state_.RecordCursor;
    }
    shownLabels_ = 2 * records;
    updateScrollRange();
}

void TForm1::ClearList() {
    // A row about to be freed hands the focus back to the first box, before
    // Qt would pass it on to whatever control comes next.
    if (listHasFocus())
        Edit1->setFocus(Qt::OtherFocusReason);
    // Frees exactly the labels the last build made.
    for (state_.LabelCursor = 1; state_.LabelCursor <= shownLabels_; ++state_.LabelCursor) {
        auto& slot = LabelSlots[static_cast<size_t>(state_.LabelCursor)];
        delete slot;
        slot = nullptr;
    }
    shownLabels_ = 0;
    state_.ListShown = 0;
    updateScrollRange();
}

void TForm1::btnClick(platform::TLabel* Sender) {
    OpenLink(Sender);
}

void TForm1::OpenLink(platform::TLabel* label) {
    platform::ShellExecuteA(0, "open", label->Caption().c_str(), nullptr, nullptr,
                            platform::SW_SHOWNORMAL);
    HideToTray();
}

} // namespace vantorel
