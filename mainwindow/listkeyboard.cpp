// The keyboard way through the results: Down from an input box goes to the
// first link row, Down and Up move between link rows, Enter or Space opens
// the row's address as a click does, Esc and typing return to the first box.
// Link rows take the focus only this way; Tab keeps to the input boxes.

#include "unit1.h"

#include <algorithm>

namespace vantorel {

std::vector<platform::TLabel*> TForm1::linkRows() const {
    std::vector<platform::TLabel*> rows;
    for (int slot = 2; slot <= shownLabels_; slot += 2) {
        platform::TLabel* label = LabelSlots[static_cast<size_t>(slot)];
        if (label->OnClick)
            rows.push_back(label);
    }
    return rows;
}

bool TForm1::listHasFocus() const {
    const QWidget* focused = focusWidget();
    return focused && std::find(LabelSlots.begin(), LabelSlots.end(), focused) != LabelSlots.end();
}

void TForm1::focusControl(QWidget* control) {
    // On a window too low for the list the control is scrolled into view.
    control->setFocus(Qt::OtherFocusReason);
    ensureVisibleVertically(control);
}

void TForm1::EditKeyDown(platform::TEdit* Sender, int& Key) {
    if (Key != Qt::Key_Down)
        return;
    const auto rows = linkRows();
    if (rows.empty())
        return; // the key goes on as before: the window scrolls
    Key = 0;
    rowsEnteredFrom_ = Sender;
    focusControl(rows.front());
}

void TForm1::btnKeyDown(platform::TLabel* Sender, int& Key) {
    const auto rows = linkRows();
    const auto row = std::find(rows.begin(), rows.end(), Sender);
    switch (Key) {
    case Qt::Key_Down:
        Key = 0;
        if (row != rows.end() && row + 1 != rows.end())
            focusControl(*(row + 1));
        break;
    case Qt::Key_Up:
        Key = 0;
        if (row != rows.end() && row != rows.begin())
            focusControl(*(row - 1));
        else if (rowsEnteredFrom_ && !rowsEnteredFrom_->isHidden())
            focusControl(rowsEnteredFrom_);
        else
            focusControl(Edit1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Key = 0;
        btnClick(Sender);
        break;
    case Qt::Key_Escape:
        Key = 0;
        focusControl(Edit1);
        break;
    default:
        break;
    }
}

void TForm1::btnKeyPress(platform::TLabel*, char&) {
    // The character is left alone, so it goes on to Edit1, now focused, and
    // through Edit1KeyPress there like any key typed into the box.
    focusControl(Edit1);
}

} // namespace vantorel
