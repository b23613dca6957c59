// The keyboard way through the results: Down and Up between the link rows,
// Enter and Space opening a row, Esc and typing going back to the first box.

#include "formfixture.h"
#include "mainwindow/texts.h"

#include <QImage>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace vantorel;

namespace {

// Colour of the focus frame around a link row, looked for pixel by pixel.
const QColor kLinkColor(106, 106, 255);

/// A home list and the addresses of its link rows, in order.
struct ListCase {
    const char* name;
    const char* file;
    // These must equal the rows' shown text exactly, because row() finds a label by that text.
    QStringList links;
};

// The order matters: downAndUpWalkTheLinkRowsOnly takes the mixed list as kLists[2]. That list has
// five records but only two links; the others fail by their text, by their capitals, or because
// only the title looks like an address.
const ListCase kLists[] = {
    {"no rows", "", {}},
    {"titles only", "Title 1\nplain text\nTitle 2\nftp://files.example/\n", {}},
    {"mixed",
     "A\nhttps://a/\nB\nnot a link\nhttp://title.example/\nHTTP://caps/\nC\nHTTPS://caps/\n"
     "D\nwww.d.example\n",
     {"https://a/", "www.d.example"}},
    {"ten rows", "", {}}, // filled from numberedLinks
};

// Must give the same addresses as the file text from test::numberedLinks("r", 10), in the same
// order.
QStringList tenLinks() {
    QStringList links;
    for (int i = 1; i <= 10; ++i)
        links << QString("http://r/%1").arg(i);
    return links;
}

} // namespace

// Each test calls open() for a fresh window, then sends keys to whichever widget has the focus and
// checks where the focus, the text of the boxes and the recorded shell and tray calls end up. Rows
// are looked up by their text or position, since a list that is rebuilt or scrolled has new label
// objects.
class ListKeyboardTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after every test function and after each data row, so no window or
    // recorder lives on into the next one.
    void cleanup() { fixture.reset(); }
    void keysFromEachBox_data();
    void keysFromEachBox();
    void downAndUpWalkTheLinkRowsOnly();
    void enterOnARowOpensOnceAndHidesOnce_data();
    void enterOnARowOpensOnceAndHidesOnce();
    void typingFromARowFollowsTheBoxRules();
    void downAndUpNeverReachTheKeyRules();
    void focusGoesBackToTheFirstBoxWhenTheListGoes();
    void focusFrameInTheLinkColourMovesNothing();
    void tabKeepsToTheBoxes();
    void theFocusedControlIsScrolledIntoView();
    void everyLinkRowIsReachedByKeys_data();
    void everyLinkRowIsReachedByKeys();
    void theFocusedRowStaysWhileTheListScrollsAway();

private:
    // Valid only after open(), as there is no fixture before it.
    TForm1& form() { return *fixture->form; }
    /// Opens the window on `homeList` with the keyword "kw" in Edit1 and,
    /// when `secondBox`, Edit2 shown holding "kw2" and focused.
    void open(const std::string& homeList, bool secondBox);
    // Gives null while no window of the program is active, for example once the form has hidden;
    // such checks ask the form's own focusWidget() instead.
    QWidget* focused() { return QApplication::focusWidget(); }
    // Searches only the labels that exist now and returns null for a row that is not built, so it
    // suits short lists or rows known to be present.
    platform::LabelWidget* row(const QString& address);

    std::unique_ptr<test::FormFixture> fixture;
};

void ListKeyboardTest::open(const std::string& homeList, bool secondBox) {
    fixture.reset(); // the old recorders go before the new ones take the shell and the tray
    fixture = std::make_unique<test::FormFixture>();
    fixture->write("vtsy.txt", homeList);
    fixture->write("vtwzk.txt", "kw title\nhttp://kw/\n");
    fixture->create();
    form().show();
    // Without an active window the application has no focus widget, and every key sent to
    // focused() would have no target.
    QVERIFY(QTest::qWaitForWindowActive(&widgetOf(form())));
    if (secondBox) {
        // Edit2 is brought up the way a user does it, by entering "2" in Edit1. That leaves Edit1
        // with other text, which is why "kw" is set only afterwards.
        form().Edit1->setText("2");
        QTest::keyClick(&widgetOf(*form().Edit1), Qt::Key_Return);
        QVERIFY(!form().Edit2->isHidden());
        form().Edit2->setText("kw2");
        form().Edit2->setFocus();
    }
    form().Edit1->setText("kw");
    QTRY_COMPARE(focused(), secondBox ? &widgetOf(*form().Edit2) : &widgetOf(*form().Edit1));
}

platform::LabelWidget* ListKeyboardTest::row(const QString& address) {
    for (auto* label : fixture->listLabels())
        if (label->shownText() == address)
            return label;
    return nullptr;
}

void ListKeyboardTest::keysFromEachBox_data() {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<bool>("secondBox");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("focusAfter"); // "Edit1", "Edit2" or a row's address
    // Empty means that the second key opens nothing and the window stays visible.
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("edit1After");
    QTest::addColumn<QString>("edit2After");

    struct Key {
        const char* name;
        int key;
        const char* text;
    };
    // The text is given beside the key because the event is sent with it explicitly; Down and Up
    // carry none and so cannot type.
    const Key keys[] = {{"Down", Qt::Key_Down, ""},      {"Up", Qt::Key_Up, ""},
                        {"Enter", Qt::Key_Return, "\r"}, {"Space", Qt::Key_Space, " "},
                        {"Esc", Qt::Key_Escape, "\x1b"}, {"x", Qt::Key_X, "x"}};
    for (const ListCase& list : kLists) {
        // The table leaves this entry blank, so both its file text and its links are produced
        // here.
        const bool ten = QByteArray(list.name) == "ten rows";
        const QByteArray file =
            ten ? QByteArray::fromStdString(test::numberedLinks("r", 10)) : QByteArray(list.file);
        const QStringList links = ten ? tenLinks() : list.links;
        for (const bool second : {false, true}) {
            const QString box = second ? "Edit2" : "Edit1";
            for (const Key& k : keys) {
                // Down first: onto the first link row, or nowhere without one.
                QString focus = links.isEmpty() ? box : links.front();
                QString opened;
                QString edit1 = "kw";
                QString edit2 = second ? "kw2" : "";
                const bool onRow = !links.isEmpty();
                switch (k.key) {
                case Qt::Key_Down:
                    if (onRow && links.size() > 1)
                        focus = links[1];
                    break;
                case Qt::Key_Up:
                    // Up from the first row returns to the box the user came from, Edit2 included;
                    // without rows the focus never left that box.
                    focus = box;
                    break;
                case Qt::Key_Return:
                    // The focus is still expected on the row after opening, as hiding the window
                    // does not take it away.
                    if (onRow)
                        opened = links.front();
                    else // the box's own Enter: a search for "kw" (and "kw2")
                        focus = box;
                    break;
                case Qt::Key_Space:
                    if (onRow)
                        opened = links.front();
                    else if (second)
                        edit2 += " ";
                    else
                        edit1 += " ";
                    break;
                case Qt::Key_Escape:
                    // From a row only back to Edit1; in a box it empties the box.
                    focus = onRow ? "Edit1" : box;
                    if (!onRow)
                        (second ? edit2 : edit1).clear();
                    break;
                default:
                    // Typing on a row goes to Edit1 even if the row was entered from Edit2: with
                    // links, "kw" becomes "kwx" and "kw2" stays. Without links the x lands in the
                    // box itself.
                    focus = onRow ? "Edit1" : box;
                    (onRow || !second ? edit1 : edit2) += "x";
                    break;
                }
                // Four lists, two boxes and six keys make 48 rows, so the name has to tell all
                // three.
                QTest::newRow(
                    qPrintable(QString("%1, from %2, Down then %3").arg(list.name, box, k.name)))
                    << file << links << second << k.key << QString(k.text) << focus << opened
                    << edit1 << edit2;
            }
        }
    }
}

void ListKeyboardTest::keysFromEachBox() {
    QFETCH(QByteArray, list);
    QFETCH(QStringList, links);
    QFETCH(bool, secondBox);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, focusAfter);
    QFETCH(QString, opened);
    QFETCH(QString, edit1After);
    QFETCH(QString, edit2After);

    open(list.toStdString(), secondBox);
    // A failed check inside open() returns from open() only, so the caller must stop here before
    // it uses a window that is not ready.
    if (QTest::currentTestFailed())
        return;
    QWidget* box =
        secondBox ? static_cast<QWidget*>(&widgetOf(*form().Edit2)) : &widgetOf(*form().Edit1);
    QTest::keyClick(box, Qt::Key_Down);
    // The second key is meant for the place reached by this Down, so that place is checked first.
    QCOMPARE(focused(), links.isEmpty() ? box : row(links.front()));
    QCOMPARE(form().Edit1->Text(), std::string("kw")); // Down typed nothing

    QTest::sendKeyEvent(QTest::Click, focused(), Qt::Key(key), text, Qt::NoModifier);

    // For "Edit1" and "Edit2" no row matches and this is null until replaced below; a null left
    // over means that an expected row does not exist.
    QWidget* expected = row(focusAfter);
    if (focusAfter == "Edit1")
        expected = &widgetOf(*form().Edit1);
    if (focusAfter == "Edit2")
        expected = &widgetOf(*form().Edit2);
    QVERIFY(expected);
    // The form is asked, not the application, because it remembers its focus widget even after an
    // opened link has hidden it.
    QCOMPARE(widgetOf(form()).focusWidget(), expected);
    QCOMPARE(QString::fromStdString(form().Edit1->Text()), edit1After);
    QCOMPARE(QString::fromStdString(form().Edit2->Text()), edit2After);
    if (opened.isEmpty()) {
        QVERIFY(fixture->shell.calls.empty());
        QVERIFY(!form().isHidden());
    } else {
        QCOMPARE(fixture->shell.calls.size(), size_t(1));
        QCOMPARE(QString::fromStdString(fixture->shell.calls.front().file), opened);
        QVERIFY(form().isHidden());
    }
}

void ListKeyboardTest::downAndUpWalkTheLinkRowsOnly() {
    for (const bool ten : {false, true}) {
        open(ten ? test::numberedLinks("r", 10) : kLists[2].file, false);
        const QStringList links = ten ? tenLinks() : kLists[2].links;
        QTest::keyClick(&widgetOf(*form().Edit1), Qt::Key_Down);
        // One Down is sent per link, which is one more than the steps between them; the last is
        // pressed on the final row and must not move.
        for (qsizetype i = 0; i < links.size(); ++i) {
            QCOMPARE(focused(), row(links[i]));
            QTest::keyClick(focused(), Qt::Key_Down);
        }
        QCOMPARE(focused(), row(links.back())); // Down on the last row stays there
        // The walk back ends with an Up on the first row, which leaves the list for Edit1.
        for (qsizetype i = links.size() - 1; i >= 0; --i) {
            QCOMPARE(focused(), row(links[i]));
            QTest::keyClick(focused(), Qt::Key_Up);
        }
        QCOMPARE(focused(), &widgetOf(*form().Edit1));
        QCOMPARE(form().Edit1->Text(), std::string("kw"));
        QVERIFY(fixture->shell.calls.empty());
    }
}

void ListKeyboardTest::enterOnARowOpensOnceAndHidesOnce_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    // The keypad's Enter has its own key code, so handling Key_Return alone would not cover it.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void ListKeyboardTest::enterOnARowOpensOnceAndHidesOnce() {
    QFETCH(int, key);
    open("Search\nhttp://q.example/?a=1&b=2\nOther\nwww.other.example\n", false);
    QTest::keyClick(&widgetOf(*form().Edit1), Qt::Key_Down);
    // The second Down moves to the second record's address, so opening the first link by mistake
    // would show in the call.
    QTest::keyClick(focused(), Qt::Key_Down);
    QCOMPARE(focused(), row("www.other.example"));

    QTest::keyClick(focused(), Qt::Key(key));

    // Exactly what a click does: one shell call with the caption, then the tray.
    QCOMPARE(fixture->shell.calls.size(), size_t(1));
    const platform::ShellExecuteCall& call = fixture->shell.calls.front();
    QCOMPARE(call.owner, platform::HWND(0));
    QCOMPARE(call.operation, std::string("open"));
    QCOMPARE(call.file, std::string("www.other.example"));
    QVERIFY(call.parameters.empty() && call.directory.empty());
    QCOMPARE(call.showCommand, SW_SHOWNORMAL);
    QCOMPARE(fixture->tray.calls.size(), size_t(1));
    QCOMPARE(fixture->tray.calls.front().first, NIM_ADD);
    QVERIFY(form().isHidden());
    QCOMPARE(fixture->listLabels().size(), size_t(4));

    // Back from the tray the row still has the focus, and Enter opens it again.
    platform::SendMessageA(form().Handle(), TrayCallbackMessage, 0, WM_LBUTTONDOWN);
    QVERIFY(QTest::qWaitForWindowActive(&widgetOf(form())));
    QCOMPARE(widgetOf(form()).focusWidget(), row("www.other.example"));
    QTest::keyClick(focused(), Qt::Key(key));
    QCOMPARE(fixture->shell.calls.size(), size_t(2));
    QCOMPARE(fixture->tray.calls.size(), size_t(3)); // add, delete, add
}

void ListKeyboardTest::typingFromARowFollowsTheBoxRules() {
    open(test::numberedLinks("r", 2), false);
    // The start text goes at the first key, also one typed on a row.
    form().Edit1->setText(texts::placeholder());
    QTest::keyClick(&widgetOf(*form().Edit1), Qt::Key_Down);
    // The result is "a" alone: the start text is removed before the letter goes in, just as if the
    // key had been pressed in Edit1.
    QTest::keyClick(focused(), Qt::Key_A);
    QCOMPARE(focused(), &widgetOf(*form().Edit1));
    QCOMPARE(form().Edit1->Text(), std::string("a"));

    // The backquote typed on a row empties Edit1 as it does there.
    QTest::keyClick(&widgetOf(*form().Edit1), Qt::Key_Down);
    QTest::sendKeyEvent(QTest::Click, focused(), Qt::Key_QuoteLeft, "`", Qt::NoModifier);
    QCOMPARE(focused(), &widgetOf(*form().Edit1));
    QCOMPARE(form().Edit1->Text(), std::string());

    // A Chinese character goes into Edit1 whole.
    QTest::keyClick(&widgetOf(*form().Edit1), Qt::Key_Down);
    // A character from an input method has no key code of its own, so only the event's text can
    // carry it into the box.
    QTest::sendKeyEvent(QTest::Click, focused(), Qt::Key_unknown, "文", Qt::NoModifier);
    QCOMPARE(widgetOf(*form().Edit1).text(), QStringLiteral("文"));

    // "3" typed on a row, then Enter: the command runs from Edit1.
    form().Edit1->setText("");
    QTest::keyClick(&widgetOf(*form().Edit1), Qt::Key_Down);
    QTest::keyClick(focused(), Qt::Key_3);
    // The digit has already moved the focus to Edit1, so this Enter reaches the box and not the
    // row; otherwise it would open a link.
    QTest::keyClick(focused(), Qt::Key_Return);
    QVERIFY(fixture->listLabels().empty());
    QVERIFY(fixture->shell.calls.empty());

    // Keys that type nothing leave the focus on the row.
    form().Edit1->setText("");
    QTest::keyClick(&widgetOf(*form().Edit1), Qt::Key_Return); // the home list again
    QTest::keyClick(&widgetOf(*form().Edit1), Qt::Key_Down);
    QWidget* first = focused();
    // Ensures that a row really has the focus; if it were still in the box, the check after the
    // loop would prove nothing.
    QVERIFY(qobject_cast<platform::LabelWidget*>(first));
    for (const Qt::Key key : {Qt::Key_Shift, Qt::Key_Left, Qt::Key_Home, Qt::Key_F5})
        QTest::keyClick(first, key);
    QCOMPARE(focused(), first);
}

void ListKeyboardTest::downAndUpNeverReachTheKeyRules() {
    // Any key that reached Edit1KeyPress would take the start text away.
    for (const char* list : {"Title\nplain\n", "Title\nhttp://a/\n"}) {
        open(list, false);
        form().Edit1->setText(texts::placeholder());
        // With a link the focus goes row, box, box, row, box; without one it stays in Edit1
        // throughout. Both ways end in Edit1, and the second Up is pressed in the box itself.
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Up})
            QTest::keyClick(focused(), key);
        QCOMPARE(focused(), &widgetOf(*form().Edit1));
        QCOMPARE(form().Edit1->Text(), texts::placeholder());
    }
}

void ListKeyboardTest::focusGoesBackToTheFirstBoxWhenTheListGoes() {
    open(test::numberedLinks("r", 3), true); // entered from Edit2
    QTest::keyClick(&widgetOf(*form().Edit2), Qt::Key_Down);
    QVERIFY(qobject_cast<platform::LabelWidget*>(focused()));
    // The focused row is destroyed here. The focus must go to Edit1 even though the row was
    // entered from Edit2.
    form().ClearList();
    QCOMPARE(focused(), &widgetOf(*form().Edit1));

    fixture->state->ListShown = 1;
    form().ShowList(fixture->state->HomeTable);
    QTest::keyClick(&widgetOf(*form().Edit1), Qt::Key_Down);
    // On the second row now, so the rebuild is also tried with the focus away from the first one.
    QTest::keyClick(focused(), Qt::Key_Down);
    QVERIFY(qobject_cast<platform::LabelWidget*>(focused()));
    form().ClearList();
    fixture->state->ListShown = 1;
    form().ShowList(fixture->state->HomeTable); // rebuilt: no row keeps the focus
    QCOMPARE(focused(), &widgetOf(*form().Edit1));
    QCOMPARE(form().Edit1->Text(), std::string("kw"));
}

void ListKeyboardTest::focusFrameInTheLinkColourMovesNothing() {
    open("Title\nhttp://a.example/\n", false);
    platform::LabelWidget* link = row("http://a.example/");
    const QRect before = link->geometry();
    // Counts link-coloured pixels in the outermost rows and columns. Each corner belongs to one of
    // each and is counted twice, so a full frame gives 2 * (width + height) with nothing taken
    // off.
    const auto linkPixelsOnEdges = [](const QImage& image) {
        int count = 0;
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixelColor(x, 0) == kLinkColor) +
                     (image.pixelColor(x, image.height() - 1) == kLinkColor);
        for (int y = 0; y < image.height(); ++y)
            count += (image.pixelColor(0, y) == kLinkColor) +
                     (image.pixelColor(image.width() - 1, y) == kLinkColor);
        return count;
    };
    const QImage plain = link->grab().toImage();
    QTest::keyClick(&widgetOf(*form().Edit1), Qt::Key_Down);
    QCOMPARE(focused(), link);
    const QImage marked = link->grab().toImage();
    // The frame is drawn inside the label, so neither its place nor its size may change with the
    // focus.
    QCOMPARE(link->geometry(), before);
    QCOMPARE(marked.size(), plain.size());
    // The frame runs all round the label's edges.
    QCOMPARE(linkPixelsOnEdges(marked), 2 * (plain.width() + plain.height()));
    // Without the focus a few edge pixels may come from the letters, so the bound is less than one
    // side's length and not zero.
    QVERIFY(linkPixelsOnEdges(plain) < plain.width());
    QTest::keyClick(link, Qt::Key_Escape);
    QCOMPARE(linkPixelsOnEdges(link->grab().toImage()), linkPixelsOnEdges(plain));
}

void ListKeyboardTest::tabKeepsToTheBoxes() {
    for (const bool second : {false, true}) {
        open(test::numberedLinks("r", 3), second);
        // Four presses are more than there are boxes, so a row placed in the tab order after them
        // would get the focus.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(focused(), Qt::Key_Tab);
            QVERIFY(focused() == &widgetOf(*form().Edit1) || focused() == &widgetOf(*form().Edit2));
        }
        // A click on a row opens it but gives it no focus.
        form().Edit1->setFocus();
        QTest::mouseClick(row("http://r/1"), Qt::LeftButton);
        // The click has hidden the window, so the form's remembered focus is checked.
        QCOMPARE(widgetOf(form()).focusWidget(), &widgetOf(*form().Edit1));
    }
}

void ListKeyboardTest::theFocusedControlIsScrolledIntoView() {
    open(test::numberedLinks("r", 10), false);
    widgetOf(form()).resize(900, 400); // rows 1 to 10 reach down to 740
    auto* scroll = widgetOf(form()).findChild<QScrollArea*>();
    QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
    // Maps the control into the viewport and checks only top and bottom, since wide captions may
    // reach past the side.
    const auto seenWhole = [scroll](const QWidget* control) {
        const QRect bounds(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
        return bounds.top() >= 0 && bounds.bottom() < scroll->viewport()->height();
    };
    QCOMPARE(scroll->verticalScrollBar()->value(), 0);
    QTest::keyClick(&widgetOf(*form().Edit1), Qt::Key_Down);
    QCOMPARE(scroll->verticalScrollBar()->value(), 0); // the first row is seen already
    // Nine more presses lead from row 1 to row 10, which lies below a window of height 400.
    for (int i = 1; i < 10; ++i)
        QTest::keyClick(focused(), Qt::Key_Down);
    QCOMPARE(focused(), row("http://r/10"));
    QVERIFY(seenWhole(focused()));
    QVERIFY(scroll->verticalScrollBar()->value() > 0);
    // Following the focus must move the list up and down only; a sideways jump would push the
    // start of the rows out of view.
    QCOMPARE(scroll->horizontalScrollBar()->value(), 0);
    QTest::keyClick(focused(), Qt::Key_Escape);
    QCOMPARE(focused(), &widgetOf(*form().Edit1));
    // Edit1 stands above the rows, so going back to it must also scroll the list back up.
    QVERIFY(seenWhole(&widgetOf(*form().Edit1)));
}

namespace {

/// Link list text of `count` records; every `plainEvery`-th address (from
/// the second record) is no link, so that the keys must pass over it.
std::string longList(int count, int plainEvery) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "video " + std::to_string(i) + "\n" +
                (plainEvery && i % plainEvery == 2 ? "plain " : "http://video/") +
                std::to_string(i) + "\n";
    return text;
}

// Must use the same condition as longList, because the expected stops of the keys are worked out
// from it.
bool isLinkRecord(int record, int plainEvery) {
    return !(plainEvery && record % plainEvery == 2);
}

} // namespace

void ListKeyboardTest::everyLinkRowIsReachedByKeys_data() {
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("search"); // else the home list
    QTest::addColumn<int>("plainEvery");
    QTest::newRow("25 home records") << 25 << false << 0;
    QTest::newRow("25 home records, some no links") << 25 << false << 4;
    QTest::newRow("9943 results") << 9943 << true << 0;
    // The last record stays a link here, as 9943 % 7 is 3, and so does the first.
    QTest::newRow("9943 results, some no links") << 9943 << true << 7;
}

void ListKeyboardTest::everyLinkRowIsReachedByKeys() {
    QFETCH(int, records);
    QFETCH(bool, search);
    QFETCH(int, plainEvery);
    // For a search the long list comes from the library, so the home list is a single record that
    // cannot be mistaken for it.
    open(search ? "home\nhttp://home/\n" : longList(records, plainEvery), false);
    // This replaces the library that open() wrote, so it must come before the search. Plain
    // records are still found, since their titles hold "video".
    fixture->write("vtwzk.txt", longList(records, plainEvery) + "other\nhttp://other/\n");
    widgetOf(form()).resize(900, 600);
    if (search) {
        form().Edit1->setText("video");
        QTest::keyClick(&widgetOf(*form().Edit1), Qt::Key_Return);
    }
    QCOMPARE(fixture->state->ListCount, records);
    auto* scroll = widgetOf(form()).findChild<QScrollArea*>();
    const auto seenWhole = [scroll](const QWidget* control) {
        const QRect bounds(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
        return bounds.top() >= 0 && bounds.bottom() < scroll->viewport()->height();
    };
    // The record of the focused row, checked to be a live, seen link row.
    const auto focusedRecord = [&]() -> int {
        auto* label = qobject_cast<platform::LabelWidget*>(focused());
        // Returns 0 for anything but a link row that is wholly in view. Records count from 1, so 0
        // matches no expected value and a failed check shows up in the caller's compare.
        if (!label || !label->label().OnClick || !seenWhole(label))
            return 0;
        // The reverse of the y rule: y = 180 gives slot 2, and so record 1. An odd slot is a
        // title, which must not get the focus.
        const int slot = (label->y() - 120) / 30;
        if (slot % 2 || label->shownText() != QString("http://video/%1").arg(slot / 2))
            return 0;
        return slot / 2;
    };
    std::vector<int> links;
    for (int record = 1; record <= records; ++record)
        if (isLinkRecord(record, plainEvery))
            links.push_back(record);

    QTest::keyClick(&widgetOf(*form().Edit1), Qt::Key_Down);
    QCOMPARE(focusedRecord(), links.front());
    // The last rows need not be built at this point, so the jump has to build its target and
    // scroll to it before it can give it the focus.
    QTest::keyClick(focused(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(focusedRecord(), links.back());
    QTest::keyClick(focused(), Qt::Key_End, Qt::ControlModifier); // stays on the last
    QCOMPARE(focusedRecord(), links.back());
    QTest::keyClick(focused(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(focusedRecord(), links.front());
    QTest::keyClick(focused(), Qt::Key_End); // without Ctrl: nothing
    QCOMPARE(focusedRecord(), links.front());

    // Page Down moves by at most a window's height of records, to the last
    // link row within it; it reaches the last row and no further.
    const int page = form().visibleClientRect().Height() / 60;
    for (size_t at = 0; at + 1 < links.size();) {
        QTest::keyClick(focused(), Qt::Key_PageDown);
        size_t next = at + 1;
        // The step goes at least to the next link and then on while links lie within the page.
        // With a page of 9 and plainEvery 4, record 1 leads to 9, as 10 is plain.
        while (next + 1 < links.size() && links[next + 1] <= links[at] + page)
            ++next;
        QCOMPARE(focusedRecord(), links[next]);
        at = next;
    }
    QTest::keyClick(focused(), Qt::Key_PageDown);
    QCOMPARE(focusedRecord(), links.back());
    // Page Up walks back the same way to the first.
    for (size_t at = links.size() - 1; at > 0;) {
        QTest::keyClick(focused(), Qt::Key_PageUp);
        size_t next = at - 1;
        // The same rule mirrored: at least one link back, then as far as the page allows. The
        // stops need not be those of the way down.
        while (next > 0 && links[next - 1] >= links[at] - page)
            --next;
        QCOMPARE(focusedRecord(), links[next]);
        at = next;
    }
    // Down and Up, one link row at a time, over the rows built later.
    const size_t walk = std::min(links.size(), size_t(40));
    for (size_t i = 1; i < walk; ++i) {
        QTest::keyClick(focused(), Qt::Key_Down);
        QCOMPARE(focusedRecord(), links[i]);
    }
    for (size_t i = walk - 1; i > 0; --i) {
        QTest::keyClick(focused(), Qt::Key_Up);
        QCOMPARE(focusedRecord(), links[i - 1]);
    }
    QTest::keyClick(focused(), Qt::Key_Up);
    // Up on the first link row leaves the list, however far the focus has travelled in it before.
    QCOMPARE(focused(), &widgetOf(*form().Edit1));
    QVERIFY(fixture->shell.calls.empty());
    QCOMPARE(form().Edit1->Text(), std::string(search ? "video" : "kw"));

    // Enter on the last row opens its address.
    QTest::keyClick(&widgetOf(*form().Edit1), Qt::Key_Down);
    QTest::keyClick(focused(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(fixture->shell.calls.size(), size_t(1));
    QCOMPARE(fixture->shell.calls.front().file, "http://video/" + std::to_string(links.back()));
}

void ListKeyboardTest::theFocusedRowStaysWhileTheListScrollsAway() {
    open(longList(9943, 0), false);
    widgetOf(form()).resize(900, 600);
    QTest::keyClick(&widgetOf(*form().Edit1), Qt::Key_Down);
    auto* row1 = qobject_cast<platform::LabelWidget*>(focused());
    QVERIFY(row1);
    // Watches the label's life, since comparing row1 alone would not tell whether the object still
    // exists.
    const QPointer<platform::LabelWidget> live = row1;
    QScrollBar* bar = widgetOf(form()).findChild<QScrollArea*>()->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 500000);
    bar->setValue(bar->maximum()); // far beyond where rows are kept
    // Having the focus keeps this row alive far outside the range where others are released;
    // deleting it would lose the user's place.
    QVERIFY(live);
    QCOMPARE(focused(), row1);
    QCOMPARE(row1->shownText(), QStringLiteral("http://video/1"));
    // The keys go on from the focused row and bring it back into view.
    QTest::keyClick(focused(), Qt::Key_Down);
    QCOMPARE(qobject_cast<platform::LabelWidget*>(focused())->shownText(),
             QStringLiteral("http://video/2"));
    const QWidget* viewport = widgetOf(form()).findChild<QScrollArea*>()->viewport();
    const QRect seen(focused()->mapTo(viewport, QPoint(0, 0)), focused()->size());
    QVERIFY(viewport->rect().contains(seen));
    // The row is released like any other once it has no focus.
    QTest::keyClick(focused(), Qt::Key_Escape);
    QTest::keyClick(&widgetOf(*form().Edit1), Qt::Key_Down);
    const QPointer<platform::LabelWidget> first = qobject_cast<platform::LabelWidget*>(focused());
    form().Edit1->setFocus();
    bar->setValue(bar->maximum());
    // Its release must not disturb the focus, which already belongs to Edit1.
    QVERIFY(!first);
    QCOMPARE(focused(), &widgetOf(*form().Edit1));
}

QTEST_MAIN(ListKeyboardTest)
#include "listkeyboard_test.moc"
