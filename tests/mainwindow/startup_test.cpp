// Start-up of the main window: controls, centring, the home list and the
// error report.

#include "formfixture.h"
#include "mainwindow/texts.h"
#include "platform/errorreport.h"
#include "platform/handles.h"
#include "platform/linux/errorreporttext.h"

#include <QScrollArea>
#include <QTest>

using namespace vantorel;

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void controlsAsDesigned();
    void firstBoxHasTheFocus();
    void centring_data();
    void centring();
    void homeListShownUnderTheBox();
    void emptyHomeListShowsNothing();
    void missingHomeListIsReportedAndTheWindowWorks();
    void errorReportText_data();
    void errorReportText();
    void errorReportTitle_data();
    void errorReportTitle();
};

void StartupTest::controlsAsDesigned() {
    test::FormFixture fixture;
    // The file is empty but must exist: without it, creating the form raises the error report
    // tested further down.
    fixture.write("vtsy.txt", "");
    TForm1& form = fixture.create();

    QCOMPARE(widgetOf(form).windowTitle(), QStringLiteral("Vantorel2013预览版"));
    QCOMPARE(clientAreaOf(form).palette().color(QPalette::Window), QColor(247, 247, 247));
    // QIcon does not scale pixmaps up, so a full 48 by 48 result shows that the icon holds an
    // image at least that large.
    QCOMPARE(widgetOf(form).windowIcon().pixmap(48).size(), QSize(48, 48));
    // Equal cache keys mean that the handle leads to the window's own icon, not to another one
    // that merely looks the same.
    QCOMPARE(platform::iconFromHandle(form.IconHandle()).cacheKey(),
             widgetOf(form).windowIcon().cacheKey());

    QCOMPARE(form.Label1->Caption(), std::string("V  a  n  t  o  r  e  l"));
    QCOMPARE(widgetOf(*form.Label1).y(), 40);
    QCOMPARE(widgetOf(*form.Label1).font().pixelSize(), 24);
    QVERIFY(widgetOf(*form.Label1).font().bold());
    QCOMPARE(platform::toQColor(form.Label1->FontColor()), QColor(132, 130, 132));

    QCOMPARE(form.Edit1->Text(), texts::placeholder());
    QCOMPARE(widgetOf(*form.Edit1).text(), QStringLiteral("搜索，从身边开始"));
    QCOMPARE(widgetOf(*form.Edit1).geometry().size(), QSize(800, 20));
    QCOMPARE(widgetOf(*form.Edit1).y(), 100);
    QVERIFY(!widgetOf(*form.Edit1).hasFrame());
    QCOMPARE(widgetOf(*form.Edit1).font().pixelSize(), 20);
    QCOMPARE(widgetOf(*form.Edit1).palette().color(QPalette::Text), QColor(132, 130, 132));

    QVERIFY(form.Edit2->isHidden());
    QCOMPARE(widgetOf(*form.Edit2).geometry(), QRect(608, 100, 200, 20));
    QVERIFY(widgetOf(*form.Edit2).text().isEmpty());
    QVERIFY(!widgetOf(*form.Edit2).hasFrame());
}

void StartupTest::firstBoxHasTheFocus() {
    test::FormFixture fixture;
    fixture.write("vtsy.txt", "");
    TForm1& form = fixture.create();
    form.show();
    // QApplication::focusWidget() is null until one of the program's windows is active, so the
    // wait has to come before the focus check.
    QVERIFY(QTest::qWaitForWindowActive(&widgetOf(form)));
    QCOMPARE(QApplication::focusWidget(), &widgetOf(*form.Edit1));
    // A QLineEdit reached with the Tab key selects its whole text; focus at start-up must leave
    // the text unselected.
    QVERIFY(!widgetOf(*form.Edit1).hasSelectedText());
}

// Both positions are (outer width - control width) / 2 in integer arithmetic, with 800 for Edit1
// and, as the rows imply, 174 for Label1. At 1033 this gives 233 / 2 = 116 and 859 / 2 = 429, the
// same as at 1032.
void StartupTest::centring_data() {
    QTest::addColumn<int>("outerWidth");
    QTest::addColumn<int>("label1Left");
    QTest::addColumn<int>("edit1Left");
    QTest::newRow("1032") << 1032 << 429 << 116;
    QTest::newRow("1033") << 1033 << 429 << 116;
    // Here 601 - 800 = -199, and -199 / 2 gives -99; rounding down would give -100.
    QTest::newRow("601 truncates toward zero") << 601 << 213 << -99;
    // Label1 is one pixel wider than the window: (173 - 174) / 2 is 0, where rounding down would
    // give -1.
    QTest::newRow("173") << 173 << 0 << -313;
}

void StartupTest::centring() {
    QFETCH(int, outerWidth);
    QFETCH(int, label1Left);
    QFETCH(int, edit1Left);
    test::FormFixture fixture;
    fixture.write("vtsy.txt", "");
    QVERIFY(fixture.createShown());
    TForm1& form = *fixture.form;
    // resize() sets the size without the window frame, while the rows give the width including it,
    // so the difference is measured first and taken off.
    const int frame = widgetOf(form).frameGeometry().width() - widgetOf(form).width();
    widgetOf(form).resize(outerWidth - frame, 500);
    // The window system may apply the new size later, so positions are compared only once the
    // outer width has arrived.
    QTRY_COMPARE(widgetOf(form).frameGeometry().width(), outerWidth);
    QTRY_COMPARE(widgetOf(*form.Label1).x(), label1Left);
    QCOMPARE(widgetOf(*form.Edit1).x(), edit1Left);
    QCOMPARE(widgetOf(*form.Label1).y(), 40);
    QCOMPARE(widgetOf(*form.Edit1).y(), 100);
    // Edit2 is not centred: it keeps its designed left edge at every width.
    QCOMPARE(widgetOf(*form.Edit2).x(), 608);
}

void StartupTest::homeListShownUnderTheBox() {
    test::FormFixture fixture;
    // The "- home" line and the blank line get no label. The other four lines form two records of
    // title and address, hence four captions but a ListCount of 2. The second line of a record is
    // shown even when it is not a link.
    fixture.write("vtsy.txt", "- home\n中文标题\nhttp://a.example/\n\nPlain\nnot a link\n");
    TForm1& form = fixture.create();

    QCOMPARE(fixture.captions(),
             QStringList({"中文标题", "http://a.example/", "Plain", "not a link"}));
    for (auto* label : fixture.listLabels())
        QCOMPARE(label->x(), widgetOf(*form.Edit1).x());
    QCOMPARE(fixture.state->ListCount, 2);
    QCOMPARE(fixture.state->ListShown, 1);
    QCOMPARE(fixture.state->ProgramDir, fixture.folder.dir());
    // Filling the list must not open anything through the shell.
    QVERIFY(fixture.shell.calls.empty());
}

void StartupTest::emptyHomeListShowsNothing() {
    test::FormFixture fixture;
    fixture.write("vtsy.txt", "");
    // The catcher has to exist before create(), since a report would come up during creation.
    test::ReportCatcher reports;
    fixture.create();
    QVERIFY(fixture.listLabels().empty());
    // ListShown tells a list that was read and found empty (1) from one that could not be read (0,
    // in the next test).
    QCOMPARE(fixture.state->ListShown, 1);
    QCOMPARE(fixture.state->ListCount, 0);
    QVERIFY(reports.reports.empty());
}

void StartupTest::missingHomeListIsReportedAndTheWindowWorks() {
    test::FormFixture fixture;
    test::ReportCatcher reports;
    TForm1& form = fixture.create();

    QCOMPARE(reports.reports.size(), size_t(1));
    const test::ShownReport& report = reports.reports.front();
    QCOMPARE(report.text, QStringLiteral("File not found."));
    // The title depends on the name of the running test program, so it is computed here instead of
    // written out.
    QCOMPARE(report.title, platform::errorReportTitle(QCoreApplication::applicationFilePath()));
    QCOMPARE(report.icon, QMessageBox::Critical);
    QCOMPARE(report.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    QVERIFY(fixture.listLabels().empty());
    QCOMPARE(fixture.state->ListShown, 0);
    QCOMPARE(fixture.state->ListCount, 0);
    QCOMPARE(fixture.state->ProgramDir, fixture.folder.dir());
    // Centring must still take place after the failed read; this is the formula behind the rows of
    // centring_data().
    QCOMPARE(widgetOf(*form.Edit1).x(), (widgetOf(form).frameGeometry().width() - 800) / 2);

    // The file appears later: Enter on the start text reads it.
    fixture.write("vtsy.txt", "Later\nhttp://later/\n");
    form.show();
    QTest::keyClick(&widgetOf(*form.Edit1), Qt::Key_Return);
    QCOMPARE(fixture.captions(), QStringList({"Later", "http://later/"}));
}

// The last character decides whether a full stop is added: letters, digits and the slash get one,
// while a full stop, a closing parenthesis and a hyphen do not.
void StartupTest::errorReportText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "File not found"
                            << "File not found.";
    QTest::newRow("digit") << "I/O error 100"
                           << "I/O error 100.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("parenthesis") << "Too many (at most 5)"
                                 << "Too many (at most 5)";
    QTest::newRow("hyphen") << "a -"
                            << "a -";
    // The slash (0x2F) directly follows the full stop (0x2E) in ASCII and the hyphen (0x2D)
    // directly precedes it, so these two rows pin both sides of the boundary.
    QTest::newRow("slash") << "a/"
                           << "a/.";
    // An empty message has no last character to look at and must stay empty.
    QTest::newRow("empty") << ""
                           << "";
}

void StartupTest::errorReportText() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(platform::errorReportText(message), shown);
}

// The title is the file name up to its first dot, with everything after the first letter in lower
// case. The first letter keeps its case, so "vantorel" is not capitalised.
void StartupTest::errorReportTitle_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "/usr/bin/vantorel"
                           << "vantorel";
    QTest::newRow("mixed case") << "/opt/VanTOREL.exe"
                                << "Vantorel";
    QTest::newRow("first dot cuts") << "/x/a.b.c"
                                    << "a";
    // The folder must be removed before the cut at the dot; the other way round, "/x.y/Prog" would
    // lose its file name.
    QTest::newRow("dot in folder") << "/x.y/Prog"
                                   << "Prog";
}

void StartupTest::errorReportTitle() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(platform::errorReportTitle(path), title);
}

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
