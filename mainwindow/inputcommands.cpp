// The keys of the two input boxes: Enter searches, reloads the home list or
// runs a one-character command typed into the first box; Esc and the
// backquote empty a box.

#include "texts.h"
#include "unit1.h"

#include "linkdata/linklistfile.h"
#include "linkdata/search.h"
#include "platform/errorreport.h"
#include "platform/handles.h"
#include "platform/shell.h"

namespace vantorel {

namespace {

constexpr char kEnter = 13;
constexpr char kEsc = 27;
constexpr char kBackquote = 96;

// Added to the first box when the second is hidden and taken off when it is shown, so the two
// commands must use the same amount for the width to return to where it was.
constexpr int kSecondBoxWidthChange = 201;
constexpr int kSecondBoxOffset = 600;

} // namespace

// Because the start text is removed before Enter is handled, Enter in an untouched box finds it
// empty and reloads the home list instead of searching for that text.
void TForm1::Edit1KeyPress(char& Key) {
    // The start text goes at the first key, whatever the key.
    if (Edit1->Text() == texts::placeholder())
        Edit1->setText("");
    if (Key == kEsc || Key == kBackquote) {
        Key = 0;
        Edit1->setText("");
    }
    if (Key == kEnter) {
        Key = 0;
        runEnterSequence(EnterVariant::Edit1);
    }
}

// Esc and the backquote empty this box alone. Enter still acts on what the first box holds, with
// this box's text as the second argument of a search.
void TForm1::Edit2KeyPress(char& Key) {
    if (Key == kEsc || Key == kBackquote) {
        Key = 0;
        Edit2->setText("");
    }
    if (Key == kEnter) {
        Key = 0;
        runEnterSequence(EnterVariant::Edit2);
    }
}

void TForm1::runEnterSequence(EnterVariant variant) {
    // Each check reads the first box anew; a command empties it first, so at
    // most one action runs.
    const bool fromEdit1 = variant == EnterVariant::Edit1;
    // The match is exact, so "12" or "B" is searched for. "5" is a command only from the first
    // box; on Enter in the second it is an ordinary search text.
    const auto isCommand = [fromEdit1](const std::string& text) {
        return text == "1" || text == "2" || text == "3" || (fromEdit1 && text == "5") ||
               text == "b";
    };
    platform::RunHandler([&] {
        if (!Edit1->Text().empty() && !isCommand(Edit1->Text()))
            RunSearch();
        // This must stay ahead of the commands, which empty the box: placed after them, it would
        // follow "3" by loading the home list into the list just cleared.
        if (Edit1->Text().empty())
            ReloadHomeList();
        if (Edit1->Text() == "1")
            HideSecondBox();
        if (Edit1->Text() == "2")
            ShowSecondBox();
        if (Edit1->Text() == "3")
            ClearCommand();
        if (fromEdit1 && Edit1->Text() == "5")
            ShowAboutEntry();
        if (Edit1->Text() == "b")
            OpenSearchPage(variant);
    });
}

// The first box keeps its text, so another Enter repeats the search.
void TForm1::RunSearch() {
    ClearList();
    SearchLibrary(state_, Edit1->Text(), Edit2->Text());
    ShowList(state_.ResultTable);
}

void TForm1::ReloadHomeList() {
    ClearList();
    LoadHomeList(state_, state_.LibraryTable);
    ShowList(state_.LibraryTable);
}

void TForm1::HideSecondBox() {
    Edit1->setText("");
    // Without this test, a second "1" would widen the first box again.
    if (!Edit2->isHidden()) {
        // Read before hiding, since a hidden box cannot keep the focus.
        const bool hadFocus = Edit2->hasFocus();
        Edit1->resize(Edit1->Width() + kSecondBoxWidthChange, Edit1->Height());
        Edit2->hide();
        if (hadFocus)
            Edit1->setFocus();
    }
}

void TForm1::ShowSecondBox() {
    Edit1->setText("");
    if (Edit2->isHidden()) {
        Edit1->resize(Edit1->Width() - kSecondBoxWidthChange, Edit1->Height());
        // Placed from the first box's left edge: with that at 10, the second box starts at 610.
        Edit2->move(Edit1->Left() + kSecondBoxOffset, Edit2->Top());
        Edit2->show();
    }
}

void TForm1::ClearCommand() {
    Edit1->setText("");
    ClearList();
}

void TForm1::ShowAboutEntry() {
    Edit1->setText("");
    ClearList();
    // Cursor, count and shown count describe a list of one, matching record 1 written below.
    state_.RecordCursor = 1;
    state_.ListCount = 1;
    state_.ListShown = 1;
    state_.LibraryTable.set(1, &LinkRecord::Title, texts::aboutTitle());
    state_.LibraryTable.set(1, &LinkRecord::Address, texts::kHomePageAddress);
    ShowList(state_.LibraryTable);
}

void TForm1::OpenSearchPage(EnterVariant variant) {
    Edit1->setText("");
    if (variant == EnterVariant::Edit1)
        platform::ShellExecuteA(0, "open", texts::kSearchPageAddress, nullptr, nullptr,
                                SW_SHOWNORMAL);
    else
        platform::ShellExecuteA(platform::applicationHandle(), "open", "Explorer.exe",
                                texts::kSearchPageAddress, nullptr, SW_SHOWNORMAL);
    HideToTray();
}

} // namespace vantorel
