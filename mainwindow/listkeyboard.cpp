// The keyboard way through the results: Down from an input box goes to the
// first link row; Down and Up move between link rows, Page Down and Page Up
// by about a window's height, Ctrl+Home and Ctrl+End to the first and the
// last; Enter or Space opens the row's address as a click does; Esc and
// typing return to the first box. Link rows take the focus only this way;
// Tab keeps to the input boxes. The row reached is built if it is not, and
// scrolled into view.

#include "unit1.h"

#include "platform/keys.h"

#include <algorithm>

namespace vantorel {

bool TForm1::isLinkRecord(int record) const {
    return IsLink((*shownTable_)[record].Address);
}

int TForm1::nextLinkRecord(int record, int step) const {
    for (int r = record + step; r >= 1 && r <= shownRecords_; r += step)
        if (isLinkRecord(r))
            return r;
    return 0;
}

int TForm1::pageTarget(int record, int step) const {
    // The link row furthest within one page from `record`, else the next one
    // beyond the page.
    const int edge = std::clamp(record + step * rowsPerPage(), 1, shownRecords_);
    for (int r = edge; r != record; r -= step)
        if (isLinkRecord(r))
            return r;
    return nextLinkRecord(edge, step);
}

bool TForm1::listHasFocus() const {
    const auto* focused = dynamic_cast<const platform::TLabel*>(focusedControl());
    return focused && recordOf(focused) > 0;
}

void TForm1::focusControl(platform::TControl* control) {
    // On a window too low for the list the control is scrolled into view.
    control->setFocus();
    ensureVisibleVertically(*control);
}

void TForm1::EditKeyDown(platform::TEdit* Sender, int& Key) {
    if (Key != VK_DOWN || !shownTable_)
        return;
    const int first = nextLinkRecord(0, 1);
    if (first == 0)
        return; // the key goes on as before: the window scrolls
    Key = 0;
    rowsEnteredFrom_ = Sender;
    focusRecord(first);
}

void TForm1::btnKeyDown(platform::TLabel* Sender, int& Key) {
    if (!shownTable_)
        return; // a row lives only while its list is shown
    const int record = recordOf(Sender);
    const bool control = Sender->KeyModifiers() & platform::ssCtrl;
    int target = 0;
    switch (Key) {
    case VK_DOWN:
        Key = 0;
        target = nextLinkRecord(record, 1);
        break;
    case VK_UP:
        Key = 0;
        target = nextLinkRecord(record, -1);
        if (target == 0) {
            if (rowsEnteredFrom_ && !rowsEnteredFrom_->isHidden())
                focusControl(rowsEnteredFrom_);
            else
                focusControl(Edit1);
            return;
        }
        break;
    case VK_NEXT:
        Key = 0;
        target = pageTarget(record, 1);
        break;
    case VK_PRIOR:
        Key = 0;
        target = pageTarget(record, -1);
        break;
    case VK_HOME:
    case VK_END:
        if (!control)
            return;
        target = Key == VK_HOME ? nextLinkRecord(0, 1) : nextLinkRecord(shownRecords_ + 1, -1);
        Key = 0;
        break;
    case VK_RETURN:
    case VK_SPACE:
        Key = 0;
        btnClick(Sender);
        return;
    case VK_ESCAPE:
        Key = 0;
        focusControl(Edit1);
        return;
    default:
        return;
    }
    // On the first or the last row a step past it stays; the row is still
    // brought into view.
    focusRecord(target ? target : record);
}

void TForm1::btnKeyPress(platform::TLabel*, char&) {
    // The character is left alone, so it goes on to Edit1, now focused, and
    // through Edit1KeyPress there like any key typed into the box.
    focusControl(Edit1);
}

} // namespace vantorel
