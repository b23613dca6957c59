// The link list view: two labels per record, a title line and an address
// line, under the input boxes.
//
// Every record of the list has its position (slot s at s * 30 + 120) and the
// client area is as high as the whole list, so the window's scrolling
// reaches each of them; but labels exist only for the rows near the part
// that is seen. ShowList builds the rows that fit the window; more are built
// as the list scrolls, and rows far out of sight are released, so that a
// list of any length costs about a screenful of labels.

#include "unit1.h"

#include "platform/shell.h"
#include "platform/tfont.h"
#include "texts.h"

#include <algorithm>

namespace vantorel {

namespace {

constexpr platform::TColor ListTextColor = 0x424142; // red 66, green 65, blue 66
constexpr platform::TColor ListLinkColor = 0xFF6A6A; // red 106, green 106, blue 255
// 15 points at 96 pixels per inch.
constexpr int kListFontPixels = 20;
constexpr int kRowHeight = 30;
constexpr int kListTop = 120; // slot s stands at s * 30 + 120
constexpr int kRecordHeight = 2 * kRowHeight;
// ShowList builds at least the first ten records, twenty rows (the view's
// own size), even where the window shows fewer.
constexpr int kFirstRecords = 10;
// Records built beyond each edge of what is seen: the next wheel step finds
// them ready.
constexpr int kBuildMargin = 1;
// Rows more than this many pages beyond the seen part are released.
constexpr int kKeptPages = 2;

platform::TFont listFont() {
    return {texts::songFace(), kListFontPixels, false, GB2312_CHARSET};
}

int listLineHeight() {
    static const int height = platform::lineHeight(listFont());
    return height;
}

int slotTop(int slot) {
    return slot * kRowHeight + kListTop;
}

} // namespace

bool TForm1::IsLink(std::string_view text) {
    return text.starts_with("http://") || text.starts_with("https://") || text.starts_with("www.");
}

platform::TLabel* TForm1::newListLabel(std::string_view caption, int slot) {
    // The font is set whole and before the caption, and AutoSize last, so
    // that the label lays out its caption once instead of at every change.
    auto* label = new platform::TLabel(*this);
    LabelSlots[static_cast<size_t>(slot)] = label;
    label->setFont(listFont());
    label->setCaption(caption);
    label->setAutoSize(true);
    label->move(shownLeft_, slotTop(slot));
    return label;
}

void TForm1::buildRow(int record) {
    const LinkRecord& entry = (*shownTable_)[record];
    platform::TLabel* title = newListLabel(entry.Title, 2 * record - 1);
    title->setFontColor(ListTextColor);
    title->show();

    platform::TLabel* address = newListLabel(entry.Address, 2 * record);
    if (IsLink(address->Caption())) {
        address->setFontColor(ListLinkColor);
        address->OnClick = [this](platform::TLabel* sender) { btnClick(sender); };
        address->OnKeyDown = [this](platform::TLabel* sender, int& key) {
            btnKeyDown(sender, key);
        };
        address->OnKeyPress = [this](platform::TLabel* sender, char& key) {
            btnKeyPress(sender, key);
        };
        address->setAccessibleDescription(texts::rowPlace(record, shownRecords_));
    } else {
        address->setFontColor(ListTextColor);
    }
    // Shown once it is complete, so that assistive technologies learn of a
    // link row as a link.
    address->show();
    builtRecords_.insert(record);
}

void TForm1::buildRecords(int first, int last) {
    for (int record = first; record <= last; ++record)
        if (!builtRecords_.count(record))
            buildRow(record);
    // RecordCursor and LabelCursor end one past the last record and slot
    // walked, as the view's loop over the records leaves them.
    const int end = std::max(first, last + 1);
    state_.RecordCursor = end;
    state_.LabelCursor = 2 * end - 1;
    updateScrollRange();
}

void TForm1::releaseRow(int record) {
    for (const int slot : {2 * record - 1, 2 * record}) {
        auto& label = LabelSlots[static_cast<size_t>(slot)];
        delete label;
        label = nullptr;
    }
    builtRecords_.erase(record);
}

std::pair<int, int> TForm1::recordsSeen(const platform::TRect& seen) const {
    // Record r spans from its title line at 60r + 90 to its address line's
    // bottom at 60r + 120 + the line's height.
    const int lineHeight = listLineHeight();
    const int lastSeenRow = seen.Bottom - 1;
    const int first = (seen.Top - kListTop - lineHeight) / kRecordHeight + 1;
    const int last = (lastSeenRow - slotTop(1) + kRecordHeight) / kRecordHeight;
    return {std::max(first, 1), std::min(last, shownRecords_)};
}

int TForm1::rowsPerPage() const {
    return std::max(1, visibleClientRect().Height() / kRecordHeight);
}

int TForm1::recordOf(const platform::TLabel* row) const {
    // List labels never move, so the position tells the slot.
    if (&row->Owner() != this || row == Label1)
        return 0;
    const int slot = (row->Top() - kListTop) / kRowHeight;
    return (slot + 1) / 2;
}

void TForm1::focusRecord(int record) {
    // The address line is scrolled into view first, which builds the rows
    // seen; then it takes the focus.
    ensureVisibleVertically(
        platform::TRect::Sized(shownLeft_, slotTop(2 * record), 1, listLineHeight()));
    fillView();
    if (!builtRecords_.count(record))
        buildRecords(record, record);
    focusControl(LabelSlots[static_cast<size_t>(2 * record)]);
}

void TForm1::ShowList(const LinkTable& table) {
    shownTable_ = &table;
    // Rows built later line up with these, wherever Edit1 has gone since.
    shownLeft_ = Edit1->Left();
    shownRecords_ = std::max(state_.ListCount, 0);
    LabelSlots.assign(2 * static_cast<size_t>(shownRecords_) + 1, nullptr);
    // A new list is seen from its top, wherever the one before was
    // scrolled to: the rows that fit the window there, and the first ten in
    // any case; those further down come as the list scrolls.
    scrollClientToTop();
    const auto top = platform::TRect::Sized(0, 0, 1, visibleClientRect().Height());
    const int atOnce = std::max(recordsSeen(top).second + kBuildMargin, kFirstRecords);
    buildRecords(1, std::min(atOnce, shownRecords_));
    reserveClientHeight(shownRecords_ ? slotTop(2 * shownRecords_) + listLineHeight() : 0);
    announcer_->announce(texts::listLength(shownRecords_));
}

void TForm1::fillView() {
    if (filling_ || !shownTable_ || shownRecords_ == 0)
        return;
    filling_ = true;
    const platform::TRect seen = visibleClientRect();
    const auto [firstSeen, lastSeen] = recordsSeen(seen);
    const int keep = kKeptPages * rowsPerPage();
    // The focused row stays, so that the focus never falls off the list.
    const auto* focused = dynamic_cast<const platform::TLabel*>(focusedControl());
    const int focusedRecord = focused ? recordOf(focused) : 0;
    for (auto it = builtRecords_.begin(); it != builtRecords_.end();) {
        const int record = *it++;
        if ((record < firstSeen - keep || record > lastSeen + keep) && record != focusedRecord)
            releaseRow(record);
    }
    const int first = std::max(firstSeen - kBuildMargin, 1);
    const int last = std::min(lastSeen + kBuildMargin, shownRecords_);
    int missingFirst = first;
    while (missingFirst <= last && builtRecords_.count(missingFirst))
        ++missingFirst;
    int missingLast = last;
    while (missingLast >= missingFirst && builtRecords_.count(missingLast))
        --missingLast;
    if (missingFirst <= missingLast)
        buildRecords(missingFirst, missingLast);
    filling_ = false;
}

void TForm1::ClearList() {
    // A row about to be freed hands the focus back to the first box, before
    // the window system would pass it on to whatever control comes next.
    if (listHasFocus())
        Edit1->setFocus();
    // Frees exactly the labels that exist, in rising order of their slots;
    // LabelCursor ends one past the last slot freed.
    if (!builtRecords_.empty())
        state_.LabelCursor = 2 * *builtRecords_.rbegin() + 1;
    for (const int record : builtRecords_) {
        for (const int slot : {2 * record - 1, 2 * record}) {
            auto& label = LabelSlots[static_cast<size_t>(slot)];
            delete label;
            label = nullptr;
        }
    }
    builtRecords_.clear();
    state_.ListShown = 0;
    shownTable_ = nullptr;
    shownRecords_ = 0;
    announcer_->withdraw();
    reserveClientHeight(0);
}

void TForm1::btnClick(platform::TLabel* Sender) {
    OpenLink(Sender);
}

void TForm1::OpenLink(platform::TLabel* label) {
    platform::ShellExecuteA(0, "open", label->Caption().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    HideToTray();
}

} // namespace vantorel
