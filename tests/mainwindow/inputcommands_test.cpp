// The keys of the input boxes: the Enter sequence, the command words, Esc
// and the backquote, and the start text of the first box.

#include "formfixture.h"
#include "mainwindow/texts.h"

#include <QInputMethodEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace vantorel;

namespace {

// Titles and addresses alternate, two lines to a record. The titles are chosen to clash with the
// command words: "Alpha b" is the one with a b in it, "Item 12" holds both 1 and 2, "Five 5" holds
// the digit of the about command, and the fourth begins with the start text of the first box.
// "guide" stands in two titles, in different case, so that a second keyword has something to
// narrow.
const char kLibrary[] = "Alpha b\nhttp://a/\n"
                        "Item 12\nhttp://i12/\n"
                        "Five 5\nhttp://five/\n"
                        "搜索，从身边开始 guide\nhttp://p/\n"
                        "中文 Guide\nhttp://zh/\n";

/// Types text that QTest::keyClicks cannot (it only handles Latin-1) as key events.
void typeText(QWidget* box, const QString& text) {
    // Each UTF-16 unit goes out as its own press and release. The key code is Key_unknown, so the
    // box has only the event's text to go by. A character outside the basic plane would arrive as
    // two halves.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Delivers text the way an input method does, as one commit without any key event.
void commitInput(QWidget* box, const QString& text) {
    // sendEvent handles the event before it returns, so the event may live on the stack; a posted
    // event would have to be allocated.
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(box, &event);
}

} // namespace

// Qt Test calls init() and cleanup() around every test function and every data row, so each one
// starts with its own folder, LinkState, window and empty call recorders. No row can see a list, a
// keyword or a shell call left by another.
class InputCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void enterSequence_data();
    void enterSequence();
    void secondBoxStates();
    void secondBoxStaysWhereItWasPutAfterAResize();
    void startTextGoesAtTheFirstKey_data();
    void startTextGoesAtTheFirstKey();
    void escAndBackquoteEmptyTheirOwnBox();
    void secondKeywordCountsWhileItsBoxIsHidden();
    void chineseKeywordTypedAndCommitted();
    void moreThanTenMatchesShowThemAll();
    void searchRereadsTheLibraryAfterReloadAndAbout();
    void listCountersAfterEachAction();
    void missingLibraryEndsTheSearch();
    void missingHomeListEndsTheReload();
    void focusReturnsToTheFirstBoxWhenTheSecondHides();

private:
    // Valid only between init() and cleanup(); the reference must not be kept across them.
    TForm1& form() { return *fixture->form; }
    void enter(QWidget* box) { QTest::keyClick(box, Qt::Key_Return); }
    // Replaces whatever the first box holds, start text included, and presses Enter there. The
    // word goes in unconverted, which is right for ASCII because its bytes are the same in code
    // page 936; Chinese text has to pass through cp936::fromUtf8 first.
    void command(const char* word) {
        form().Edit1->setText(word);
        enter(&widgetOf(*form().Edit1));
    }

    std::unique_ptr<test::FormFixture> fixture;
};

// The old fixture goes before the new one is built. The recorders put back the previous handler
// when they die, so with a plain assignment the new recorders would be installed first and then be
// unhooked by the old ones' destructors.
void InputCommandsTest::init() {
    fixture.reset();
    fixture = std::make_unique<test::FormFixture>();
    // The data files must exist before createShown(), since the window reads its home list on
    // creation. The file is then rewritten, so "Home" in the list means nothing was reloaded and
    // "Home again" means it was.
    fixture->write("vtsy.txt", "Home\nhttp://home/\n");
    fixture->write("vtwzk.txt", kLibrary);
    QVERIFY(fixture->createShown());
    // Reloads read the file anew: change it after start-up.
    fixture->write("vtsy.txt", "Home again\nhttp://home2/\n");
}

void InputCommandsTest::cleanup() {
    fixture.reset();
}

void InputCommandsTest::enterSequence_data() {
    QTest::addColumn<bool>("inSecondBox");
    QTest::addColumn<QString>("typed"); // what Edit1 holds; "<start>" keeps the start text
    QTest::addColumn<QString>("edit1After");
    QTest::addColumn<QStringList>("view");
    QTest::addColumn<bool>("edit2Shown");
    QTest::addColumn<QString>("opened"); // the shell call, "" for none

    const QStringList home = {"Home", "http://home/"};
    const QStringList reloaded = {"Home again", "http://home2/"};
    const QStringList about = {"Vantorel 2013预览版 OB 2012.12.24", "http://vantorel.org/"};
    const QStringList alpha = {"Alpha b", "http://a/"};
    const QString direct = "0 open http://www.baidu.com/ ";
    const QString explorer = "16 open Explorer.exe http://www.baidu.com/";

    // Every row here is run from both boxes with the word in Edit1, which shows that the word is
    // taken from the first box wherever Enter is pressed. Only the results that depend on the box
    // use `second`.
    for (const bool second : {false, true}) {
        const QString box = second ? "Edit2: " : "Edit1: ";
        QTest::newRow(qPrintable(box + "empty")) << second << ""
                                                 << "" << reloaded << second << "";
        QTest::newRow(qPrintable(box + "1")) << second << "1"
                                             << "" << home << false << "";
        QTest::newRow(qPrintable(box + "2")) << second << "2"
                                             << "" << home << true << "";
        QTest::newRow(qPrintable(box + "3")) << second << "3"
                                             << "" << QStringList() << second << "";
        // The one command whose shell call differs by box: from Edit1 the address itself is
        // opened, from Edit2 it is handed to Explorer.exe as a parameter.
        QTest::newRow(qPrintable(box + "b"))
            << second << "b"
            << "" << home << second << (second ? explorer : direct);
        // Command words must match exactly. A capital B or a leading space makes the text a
        // keyword, which stays in the box and finds "Alpha b" because case is ignored and the
        // title contains " b".
        for (const char* keyword : {"B", " b"})
            QTest::newRow(qPrintable(box + "'" + keyword + "'"))
                << second << keyword << keyword << alpha << second << "";
        // A trailing space also turns the command into a keyword. No title contains "1 ", since
        // the 1 of "Item 12" is followed by a 2, so the list is empty.
        QTest::newRow(qPrintable(box + "'1 '")) << second << "1 "
                                                << "1 " << QStringList() << second << "";
        QTest::newRow(qPrintable(box + "12"))
            << second << "12"
            << "12" << QStringList{"Item 12", "http://i12/"} << second << "";
    }
    // In the first box the Enter key itself removes the start text, so the text counts as empty
    // and the home list is reloaded. In the second box nothing removes it from Edit1, and it is
    // searched for like any other keyword.
    QTest::newRow("Edit1: start text") << false << "<start>"
                                       << "" << reloaded << false << "";
    QTest::newRow("Edit2: start text")
        << true << "<start>"
        << "搜索，从身边开始" << QStringList{"搜索，从身边开始 guide", "http://p/"} << true << "";
    // The about entry answers 5 in the first box only. From the second box 5 is a keyword and
    // finds "Five 5".
    QTest::newRow("Edit1: 5") << false << "5"
                              << "" << about << false << "";
    QTest::newRow("Edit2: 5") << true << "5"
                              << "5" << QStringList{"Five 5", "http://five/"} << true << "";
}

void InputCommandsTest::enterSequence() {
    QFETCH(bool, inSecondBox);
    QFETCH(QString, typed);
    QFETCH(QString, edit1After);
    QFETCH(QStringList, view);
    QFETCH(bool, edit2Shown);
    QFETCH(QString, opened);

    if (inSecondBox) {
        // This command also leaves Edit1 empty and the home list untouched, so the row's own text
        // is all that the Enter below acts on.
        command("2");
        QVERIFY(!form().Edit2->isHidden());
    }
    if (typed == "<start>")
        form().Edit1->setText(texts::placeholder());
    else
        form().Edit1->setText(cp936::fromUtf8(typed.toStdString()));

    enter(inSecondBox ? static_cast<QWidget*>(&widgetOf(*form().Edit2)) : &widgetOf(*form().Edit1));

    QCOMPARE(widgetOf(*form().Edit1).text(), edit1After);
    QVERIFY(widgetOf(*form().Edit2).text().isEmpty()); // Enter never goes into a box
    QCOMPARE(fixture->captions(), view);
    QCOMPARE(!form().Edit2->isHidden(), edit2Shown);
    // The first box gives up room for the second: 599 wide, a gap of 1 and 200 for Edit2 make up
    // the 800 it has alone.
    QCOMPARE(widgetOf(*form().Edit1).width(), edit2Shown ? 599 : 800);
    QStringList calls;
    // Each call becomes "owner operation file parameters". Empty parameters leave a trailing
    // blank, which is why `direct` ends in one. Joining the calls by line breaks makes a second,
    // unexpected call fail the comparison as well.
    for (const auto& call : fixture->shell.calls)
        calls << QString("%1 %2 %3 %4")
                     .arg(call.owner)
                     .arg(QString::fromStdString(call.operation), QString::fromStdString(call.file),
                          QString::fromStdString(call.parameters));
    QCOMPARE(calls.join('\n'), opened);
    // The window hides exactly when something was opened.
    QCOMPARE(form().isHidden(), !opened.isEmpty());
    for (const auto& call : fixture->shell.calls)
        QCOMPARE(call.showCommand, SW_SHOWNORMAL);
}

void InputCommandsTest::secondBoxStates() {
    // Taken while Edit1 is 800 wide. Its left edge must not move when it shrinks, so this one
    // value serves for all steps.
    const int left = widgetOf(*form().Edit1).x();
    form().Edit2->setText(cp936::fromUtf8("kept"));
    const struct {
        const char* word;
        bool shown;
        int width;
    } steps[] = {
        {"2", true, 599}, {"2", true, 599}, {"1", false, 800}, {"1", false, 800}, {"2", true, 599}};
    // Repeating 2 and 1 shows that a command given twice changes nothing further. Place, size and
    // text of Edit2 are checked while it is hidden too: hiding must not lose what was typed.
    for (const auto& step : steps) {
        command(step.word);
        QCOMPARE(widgetOf(*form().Edit1).text(), QString());
        QCOMPARE(!form().Edit2->isHidden(), step.shown);
        QCOMPARE(widgetOf(*form().Edit1).width(), step.width);
        QCOMPARE(widgetOf(*form().Edit2).x(), left + 600);
        QCOMPARE(widgetOf(*form().Edit2).width(), 200);
        QCOMPARE(widgetOf(*form().Edit2).y(), 100);
        QCOMPARE(widgetOf(*form().Edit2).text(), QStringLiteral("kept"));
    }
}

void InputCommandsTest::secondBoxStaysWhereItWasPutAfterAResize() {
    command("2");
    const int putAt = widgetOf(*form().Edit2).x();
    widgetOf(form()).resize(widgetOf(form()).width() - 200, widgetOf(form()).height());
    // Edit1 is centred as if it were 800 wide, even while it is 599. Were the frame 1200 wide, x
    // would be 200, and 100 after losing 200. The check retries because the window system may
    // apply the new size later.
    QTRY_COMPARE(widgetOf(*form().Edit1).x(), (widgetOf(form()).frameGeometry().width() - 800) / 2);
    QCOMPARE(widgetOf(*form().Edit1).width(), 599);
    // A resize moves Edit1 but not a visible Edit2, so the two are out of line until 1 and 2 hide
    // and show it again, which places it 600 right of Edit1's new position.
    QCOMPARE(widgetOf(*form().Edit2).x(), putAt);
    command("1");
    command("2");
    QCOMPARE(widgetOf(*form().Edit2).x(), widgetOf(*form().Edit1).x() + 600);
}

void InputCommandsTest::startTextGoesAtTheFirstKey_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("left");
    QTest::newRow("letter") << int(Qt::Key_X) << "x"
                            << "x";
    // What counts is whether the key carries text, not whether it is printable: Backspace and
    // Ctrl+A bring a control character and clear the start text, while arrows and Shift bring none
    // and leave it.
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b"
                               << "";
    QTest::newRow("ctrl+a") << int(Qt::Key_A) << "\x01"
                            << "";
    QTest::newRow("arrow keeps it") << int(Qt::Key_Left) << ""
                                    << "搜索，从身边开始";
    QTest::newRow("shift keeps it") << int(Qt::Key_Shift) << ""
                                    << "搜索，从身边开始";
}

void InputCommandsTest::startTextGoesAtTheFirstKey() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, left);
    QTest::sendKeyEvent(QTest::Click, &widgetOf(*form().Edit1), Qt::Key(key), text,
                        text == "\x01" ? Qt::ControlModifier : Qt::NoModifier);
    QCOMPARE(widgetOf(*form().Edit1).text(), left);
}

void InputCommandsTest::escAndBackquoteEmptyTheirOwnBox() {
    command("2");
    // Both boxes are filled before each key press, so the box without the key proves that it is
    // left alone. For the backquote, the empty result also shows that the character is not typed.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_QuoteLeft}) {
        form().Edit1->setText(cp936::fromUtf8("one"));
        form().Edit2->setText(cp936::fromUtf8("two"));
        QTest::keyClick(&widgetOf(*form().Edit2), key);
        QCOMPARE(widgetOf(*form().Edit2).text(), QString());
        QCOMPARE(widgetOf(*form().Edit1).text(), QStringLiteral("one"));
        form().Edit2->setText(cp936::fromUtf8("two"));
        QTest::keyClick(&widgetOf(*form().Edit1), key);
        QCOMPARE(widgetOf(*form().Edit1).text(), QString());
        QCOMPARE(widgetOf(*form().Edit2).text(), QStringLiteral("two"));
    }
    // A reload would have brought "Home again", so neither key touches the list.
    QCOMPARE(fixture->captions(), QStringList({"Home", "http://home/"}));
}

void InputCommandsTest::secondKeywordCountsWhileItsBoxIsHidden() {
    command("2");
    // Alone, this keyword would fit two titles, as case is ignored. "搜索" in the first box leaves
    // one of them, so both keywords must match, although Edit2 is hidden by then.
    QTest::keyClicks(&widgetOf(*form().Edit2), "GUIDE");
    command("1");
    QVERIFY(form().Edit2->isHidden());
    form().Edit1->setText(cp936::fromUtf8("搜索"));
    enter(&widgetOf(*form().Edit1));
    QCOMPARE(fixture->captions(), QStringList({"搜索，从身边开始 guide", "http://p/"}));

    // Enter in the second box with the first one empty reloads the home list.
    command("2");
    // Edit2 still holds "GUIDE" here, but a second keyword does not start a search without a
    // first.
    enter(&widgetOf(*form().Edit2));
    QCOMPARE(fixture->captions(), QStringList({"Home again", "http://home2/"}));
}

void InputCommandsTest::chineseKeywordTypedAndCommitted() {
    typeText(&widgetOf(*form().Edit1), "中");
    QCOMPARE(widgetOf(*form().Edit1).text(),
             QStringLiteral("中")); // the start text went at the first key
    // The start text is gone by now, so this commit is added behind the typed character instead of
    // replacing it.
    commitInput(&widgetOf(*form().Edit1), "文");
    QCOMPARE(widgetOf(*form().Edit1).text(), QStringLiteral("中文"));
    enter(&widgetOf(*form().Edit1));
    QCOMPARE(fixture->captions(), QStringList({"中文 Guide", "http://zh/"}));

    // Committed text is a key press too: it replaces the start text.
    form().Edit1->setText(texts::placeholder());
    commitInput(&widgetOf(*form().Edit1), "指南");
    QCOMPARE(widgetOf(*form().Edit1).text(), QStringLiteral("指南"));
}

void InputCommandsTest::moreThanTenMatchesShowThemAll() {
    // The library can be rewritten while the window is open, because a search reads the file
    // again.
    fixture->write("vtwzk.txt", test::numberedLinks("match", 12) + "other\nhttp://o/\n");
    command("MATCH");
    QCOMPARE(fixture->state->ListCount, 12);
    // The first ten at once, the rest at the latest when scrolled to.
    QVERIFY(fixture->listLabels().size() >= size_t(20));
    // Record n has its title at index 2n-2 and its address at 2n-1, so index 19 is the address of
    // record 10.
    QCOMPARE(fixture->captions()[19], QStringLiteral("http://match/10"));
    QScrollBar* bar = widgetOf(form()).findChild<QScrollArea*>()->verticalScrollBar();
    // The scroll range is only known once the new rows have been laid out, hence the retry.
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    QCOMPARE(fixture->captions().last(), QStringLiteral("http://match/12"));
    // A new list is seen from its first record, wherever the one before
    // was scrolled to.
    command("MATCH");
    QCoreApplication::processEvents();
    QCOMPARE(bar->value(), 0);
    command("3");
    QVERIFY(fixture->listLabels().empty());
}

void InputCommandsTest::searchRereadsTheLibraryAfterReloadAndAbout() {
    command("");
    command("5");
    QCOMPARE(fixture->captions().first(), QStringLiteral("Vantorel 2013预览版 OB 2012.12.24"));
    // The about entry and the home list have both been loaded by now. That neither word finds
    // anything shows that a search goes through the library, not through the entries last on
    // display.
    command("vantorel");
    QVERIFY(fixture->captions().isEmpty());
    command("home");
    QVERIFY(fixture->captions().isEmpty());
    command("alpha");
    QCOMPARE(fixture->captions(), QStringList({"Alpha b", "http://a/"}));
}

void InputCommandsTest::listCountersAfterEachAction() {
    const struct {
        const char* typed;
        int listCount;
        int listShown;
    } steps[] = {
        {"guide", 2, 1},                // search
        {"nothing", 0, 1},              // no match, the library has records
        {"", 1, 1},                     // home reload
        {"3", 1, 0},                    // cleared; the count stays
        {"3", 1, 0},       {"5", 1, 1}, // about entry
        {"1", 1, 1},       {"2", 1, 1},
    };
    // The steps build on each other, so their order matters. A record has two labels: "guide"
    // gives 2 * 2 * 1 = 4, and after 3 the factor ListShown = 0 makes it none although the count
    // stays 1.
    for (const auto& step : steps) {
        command(step.typed);
        QCOMPARE(fixture->state->ListCount, step.listCount);
        QCOMPARE(fixture->state->ListShown, step.listShown);
        QCOMPARE(int(fixture->listLabels().size()), 2 * step.listCount * step.listShown);
    }
    // With no record in the library, ListShown drops to 0, unlike the "nothing" step, where
    // records exist but none match.
    fixture->write("vtwzk.txt", "-\n");
    command("guide");
    QCOMPARE(fixture->state->ListCount, 0);
    QCOMPARE(fixture->state->ListShown, 0);
}

void InputCommandsTest::missingLibraryEndsTheSearch() {
    std::filesystem::remove(fixture->folder.path("vtwzk.txt"));
    // Must exist before Enter is pressed. The report is modal and holds up the key event until it
    // is closed, and the catcher's timer closes it from inside that wait.
    test::ReportCatcher reports;
    form().Edit1->setText(cp936::fromUtf8("alpha"));
    enter(&widgetOf(*form().Edit1));
    QCOMPARE(reports.reports.size(), size_t(1));
    QCOMPARE(reports.reports.front().text, QStringLiteral("File not found."));
    QCOMPARE(widgetOf(*form().Edit1).text(), QStringLiteral("alpha")); // Enter was swallowed
    QVERIFY(fixture->captions().isEmpty());
    QCOMPARE(fixture->state->ListShown, 0);
}

void InputCommandsTest::missingHomeListEndsTheReload() {
    std::filesystem::remove(fixture->folder.path("vtsy.txt"));
    test::ReportCatcher reports;
    command("");
    QCOMPARE(reports.reports.size(), size_t(1));
    QCOMPARE(reports.reports.front().text, QStringLiteral("File not found."));
    // The old home list does not stay on display when its reload fails.
    QVERIFY(fixture->captions().isEmpty());
    QCOMPARE(fixture->state->ListShown, 0);
}

void InputCommandsTest::focusReturnsToTheFirstBoxWhenTheSecondHides() {
    // hasFocus() is true only in the active window, so being exposed is not enough here.
    QVERIFY(QTest::qWaitForWindowActive(&widgetOf(form())));
    command("2");
    form().Edit2->setFocus();
    QTRY_VERIFY(form().Edit2->hasFocus());
    form().Edit1->setText(cp936::fromUtf8("1"));
    // The word stands in Edit1 but Enter goes to Edit2, so the box that has the keyboard hides
    // itself and the focus has to move on.
    enter(&widgetOf(*form().Edit2));
    QVERIFY(form().Edit2->isHidden());
    QTRY_VERIFY(form().Edit1->hasFocus());
}

QTEST_MAIN(InputCommandsTest)
#include "inputcommands_test.moc"
