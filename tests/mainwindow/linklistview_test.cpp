// The link list view: labels, their places and colours, clearing, and
// opening a link.

#include "formfixture.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using namespace vantorel;

namespace {
// Expected colour of title lines and of addresses that IsLink rejects; kLinkColor below is
// expected only on address lines that it accepts.
const QColor kTextColor(66, 65, 66);
const QColor kLinkColor(106, 106, 255);
} // namespace

// Apart from the two isLink functions, the tests write a home list into vtsy.txt before the form
// is created, because creating the form builds the list from it. They then compare three views of
// the same rows: the label widgets, the form's LabelSlots and the counters in the fixture's state.
// A record takes two slots, title first and address second, and slot n stands at y = n * 30 + 120.
class LinkListViewTest : public QObject {
    Q_OBJECT
private slots:
    void buildsTwoLabelsPerRecord_data();
    void buildsTwoLabelsPerRecord();
    void clearFreesEveryLabelBuilt();
    void isLink_data();
    void isLink();
    void onlyAddressLinksAreColouredAndClickable();
    void clickOpensTheAddressThenHidesIntoTheTray();
    void captionsArePlainTextWithTheAmpersandRule();
    void labelsStayWhenTheWindowIsResized();
    void longCaptionBringsScrollBars();
    void everyRecordIsReachedByScrolling_data();
    void everyRecordIsReachedByScrolling();
    void releasedRowsComeBackAsTheyWere();
};

void LinkListViewTest::buildsTwoLabelsPerRecord_data() {
    QTest::addColumn<int>("records");
    // Ten is the size of the first batch and twelve goes past it, so the last row shows that slots
    // are made for records whose labels are not built yet.
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("ten") << 10;
    QTest::newRow("twelve") << 12;
}

void LinkListViewTest::buildsTwoLabelsPerRecord() {
    QFETCH(int, records);
    test::FormFixture fixture;
    fixture.write("vtsy.txt", test::numberedLinks("r", records));
    TForm1& form = fixture.create();

    // The first ten records at once, as ever; as many more as the window
    // before it is shown has room for.
    const int built = int(fixture.listLabels().size()) / 2;
    // One record allows only built == 1; twelve records allow 10 to 12 here, and the y check after
    // the loop narrows that to 10.
    QVERIFY(built >= std::min(records, 10) && built <= records);
    const int shown = std::min(records, 10);
    const auto labels = fixture.listLabels();
    // Slots exist for the whole list, built or not, and slot 0 is left unused: 12 records give 25
    // entries.
    QCOMPARE(int(form.LabelSlots.size()), 2 * records + 1);
    // Slots count from 1 but the vector of labels counts from 0, hence slot - 1. Slots past 2 *
    // built have no label to compare.
    for (int slot = 1; slot <= 2 * built; ++slot) {
        platform::LabelWidget* label = labels[size_t(slot - 1)];
        QCOMPARE(&widgetOf(*form.LabelSlots[size_t(slot)]), label);
        QCOMPARE(label->pos(), QPoint(widgetOf(*form.Edit1).x(), slot * 30 + 120));
        QCOMPARE(label->font().family(), QStringLiteral("宋体"));
        // Drawn with the Song face that the setup script installs.
        QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("AR PL SungtiL GB"));
        QCOMPARE(label->font().pixelSize(), 20);
        QVERIFY(!label->font().bold());
        // Odd slots hold titles and even ones addresses, so slots 5 and 6 both give record 3: (5 +
        // 1) / 2 and, rounded down, (6 + 1) / 2.
        const int record = (slot + 1) / 2;
        const std::string expected =
            slot % 2 ? "r " + std::to_string(record) : "http://r/" + std::to_string(record);
        QCOMPARE(label->caption(), expected);
    }
    // Slot 20 lies at 20 * 30 + 120 = 720. With twelve records this also demands that the build
    // stopped after ten, since an eleventh would put the last label lower.
    if (shown == 10)
        QCOMPARE(labels.back()->y(), 720);
    QCOMPARE(fixture.state->ListCount, records);
    // Both cursors stand one past the last thing built: after ten records they are 11 and 21,
    // while ListCount already tells the full length.
    QCOMPARE(fixture.state->RecordCursor, built + 1);
    QCOMPARE(fixture.state->LabelCursor, 2 * built + 1);
    QCOMPARE(form.LabelSlots[0], nullptr);
}

namespace {

/// A library of `count` records that the keyword "video" selects, between
/// others that it does not.
void writeVideoLibrary(test::FormFixture& fixture, int count) {
    // Each pass adds two records of two lines. Neither line of an "other" record holds "video", so
    // exactly `count` records match whichever line the search looks at.
    std::string library;
    for (int i = 1; i <= count; ++i)
        library += "Video " + std::to_string(i) + "\nhttp://video/" + std::to_string(i) +
                   "\nother " + std::to_string(i) + "\nhttp://other/\n";
    fixture.write("vtwzk.txt", library);
}

// The form must hold a QScrollArea, since the pointer found is used at once.
QScrollBar* verticalBar(TForm1& form) {
    return widgetOf(form).findChild<QScrollArea*>()->verticalScrollBar();
}

/// The list labels that the window shows at least partly now.
std::vector<platform::LabelWidget*> labelsSeen(test::FormFixture& fixture) {
    // A label's geometry() does not change when the list scrolls, so the rectangle compared with
    // it has to be in the same scrolled coordinates, not in those of the viewport.
    const QRect seen = platform::toQRect(fixture.form->visibleClientRect());
    std::vector<platform::LabelWidget*> labels;
    for (auto* label : fixture.listLabels())
        if (label->geometry().intersects(seen))
            labels.push_back(label);
    return labels;
}

} // namespace

void LinkListViewTest::clearFreesEveryLabelBuilt() {
    test::FormFixture fixture;
    fixture.write("vtsy.txt", test::numberedLinks("r", 12));
    TForm1& form = fixture.create();
    // Several rounds show that a list built after a clear is complete again and can be cleared in
    // the same way.
    for (int cycle = 0; cycle < 3; ++cycle) {
        QCOMPARE(int(fixture.listLabels().size()), 20);
        // A wrong cursor is planted on purpose: ClearList must free all 20 labels without relying
        // on it, and must leave it at 21 by itself.
        fixture.state->LabelCursor = -1;
        form.ClearList();
        QVERIFY(fixture.listLabels().empty());
        // Clearing marks the list as not shown but keeps its length, so ListCount still says 12
        // with no label left.
        QCOMPARE(fixture.state->ListShown, 0);
        QCOMPARE(fixture.state->ListCount, 12);
        QCOMPARE(fixture.state->LabelCursor, 21); // one past the slots of the 10 rows built
        form.ClearList();                         // a second clear frees nothing
        QCOMPARE(fixture.state->ListShown, 0);
        QCOMPARE(fixture.state->LabelCursor, 21);
        // A slot that kept its pointer would refer to a freed label, so whatever slots remain must
        // be null.
        for (auto* slot : form.LabelSlots)
            QCOMPARE(slot, nullptr);
        // ClearList left the flag at 0; it is set again by hand before the list is built for the
        // next round.
        fixture.state->ListShown = 1;
        form.ShowList(fixture.state->HomeTable);
    }
}

void LinkListViewTest::isLink_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("link");
    QTest::newRow("http") << QByteArray("http://example.org") << true;
    QTest::newRow("www") << QByteArray("www.example.org") << true;
    // The prefix is enough by itself: IsLink does not ask for a host after it.
    QTest::newRow("http prefix alone") << QByteArray("http://") << true;
    QTest::newRow("www prefix alone") << QByteArray("www.") << true;
    QTest::newRow("https") << QByteArray("https://example.org") << true;
    QTest::newRow("https prefix alone") << QByteArray("https://") << true;
    // The comparison heeds case, so a single capital in the prefix makes the text no link.
    QTest::newRow("capitals") << QByteArray("HTTP://example.org") << false;
    QTest::newRow("https in capitals") << QByteArray("HTTPS://example.org") << false;
    QTest::newRow("https partly capitals") << QByteArray("Https://example.org") << false;
    QTest::newRow("partly capitals") << QByteArray("Www.example.org") << false;
    // The prefix must begin at the first character; blanks are not skipped.
    QTest::newRow("leading blank") << QByteArray(" http://example.org") << false;
    QTest::newRow("https after a blank") << QByteArray(" https://example.org") << false;
    QTest::newRow("other scheme") << QByteArray("ftp://example.org") << false;
    QTest::newRow("file scheme") << QByteArray("file:///etc/hosts") << false;
    QTest::newRow("script scheme") << QByteArray("javascript:alert(1)") << false;
    QTest::newRow("six of seven") << QByteArray("http:/") << false;
    QTest::newRow("seven of eight") << QByteArray("https:/") << false;
    QTest::newRow("https without slashes") << QByteArray("https:example.org") << false;
    QTest::newRow("three of four") << QByteArray("www") << false;
    QTest::newRow("empty") << QByteArray("") << false;
}

void LinkListViewTest::isLink() {
    QFETCH(QByteArray, text);
    QFETCH(bool, link);
    QCOMPARE(TForm1::IsLink(text.toStdString()), link);
}

void LinkListViewTest::onlyAddressLinksAreColouredAndClickable() {
    test::FormFixture fixture;
    // Three records give labels 0 to 5. Label 0 is a title that reads like a link, label 1 an
    // address with a scheme that is not accepted, and labels 3 and 5 are the real links.
    fixture.write("vtsy.txt", "https://title.example/\nftp://files.example/\nT2\nwww.b.example\n"
                              "T3\nhttps://secure.example/\n");
    QVERIFY(fixture.createShown());
    const auto labels = fixture.listLabels();
    QCOMPARE(labels.size(), size_t(6));
    const QColor expected[] = {kTextColor, kTextColor, kTextColor,
                               kLinkColor, kTextColor, kLinkColor};
    for (size_t i = 0; i < labels.size(); ++i) {
        QCOMPARE(platform::toQColor(labels[i]->fontColor()), expected[i]);
        // The handler goes with the colour: a line in the text colour has no OnClick at all, so a
        // click on it has nothing to run.
        QCOMPARE(bool(labels[i]->label().OnClick), i == 3 || i == 5);
        // The pointer stays an arrow over links too, so the colour is the only mark checked here.
        QCOMPARE(labels[i]->cursor().shape(), Qt::ArrowCursor);
    }
    // Neither the title nor the ftp address may start the shell or hide the window, which a link
    // does with one click.
    QTest::mouseClick(labels[0], Qt::LeftButton);
    QTest::mouseClick(labels[1], Qt::LeftButton);
    QVERIFY(fixture.shell.calls.empty());
    QVERIFY(fixture.tray.calls.empty());

    QTest::mouseClick(labels[5], Qt::LeftButton);
    QCOMPARE(fixture.shell.calls.size(), size_t(1));
    QCOMPARE(fixture.shell.calls.front().file, std::string("https://secure.example/"));
    QCOMPARE(fixture.tray.calls.size(), size_t(1));
    QCOMPARE(fixture.tray.calls.front().first, NIM_ADD);
    QVERIFY(fixture.form->isHidden());
}

void LinkListViewTest::clickOpensTheAddressThenHidesIntoTheTray() {
    test::FormFixture fixture;
    fixture.write("vtsy.txt", "Search\nhttp://q.example/?a=1&b=2\n");
    QVERIFY(fixture.createShown());
    TForm1& form = *fixture.form;
    fixture.shell.result = 2; // the shell fails: the window hides all the same

    // Index 1 is the address line of the only record; index 0 is its title.
    QTest::mouseClick(fixture.listLabels()[1], Qt::LeftButton);

    QCOMPARE(fixture.shell.calls.size(), size_t(1));
    const platform::ShellExecuteCall& call = fixture.shell.calls.front();
    QCOMPARE(call.owner, platform::HWND(0));
    QCOMPARE(call.operation, std::string("open"));
    // The shell gets the address with its ampersand intact. The rule that leaves a single
    // ampersand undrawn concerns the drawing only.
    QCOMPARE(call.file, std::string("http://q.example/?a=1&b=2"));
    QVERIFY(call.parameters.empty() && call.directory.empty());
    QCOMPARE(call.showCommand, SW_SHOWNORMAL);
    QCOMPARE(fixture.tray.calls.size(), size_t(1));
    QCOMPARE(fixture.tray.calls.front().first, NIM_ADD);
    QVERIFY(form.isHidden());
    QCOMPARE(fixture.listLabels().size(), size_t(2)); // the view stays as it was
}

void LinkListViewTest::captionsArePlainTextWithTheAmpersandRule() {
    test::FormFixture fixture;
    fixture.write("vtsy.txt", "<b>a</b>\n<img src=x>\na&b\na&&b\n");
    fixture.create();
    const auto labels = fixture.listLabels();
    QCOMPARE(labels[0]->shownText(), QStringLiteral("<b>a</b>"));
    QCOMPARE(labels[1]->shownText(), QStringLiteral("<img src=x>"));
    // A single ampersand is not drawn; a double one draws one.
    const QFontMetrics metrics(labels[2]->font());
    // The width equals the text's advance exactly, so it shows which characters are drawn: "a&b"
    // must be as wide as "ab".
    QCOMPARE(labels[2]->width(), metrics.horizontalAdvance("ab"));
    QCOMPARE(labels[3]->width(), metrics.horizontalAdvance("a&b"));
    // The caption keeps both ampersands although one is drawn, so code that needs the text must
    // read the caption and not measure the label.
    QCOMPARE(labels[3]->caption(), std::string("a&&b"));
}

void LinkListViewTest::labelsStayWhenTheWindowIsResized() {
    test::FormFixture fixture;
    fixture.write("vtsy.txt", test::numberedLinks("r", 2));
    QVERIFY(fixture.createShown());
    TForm1& form = *fixture.form;
    const int builtAt = fixture.listLabels().front()->x();
    widgetOf(form).resize(widgetOf(form).width() + 300, widgetOf(form).height());
    // The box is centred for a width of 800, so a window 300 wider moves it right by 150. The move
    // may come only with later events, hence the waiting compare.
    QTRY_COMPARE(widgetOf(*form.Edit1).x(), (widgetOf(form).frameGeometry().width() - 800) / 2);
    // Without a real move of the box the check below would pass without proving anything.
    QVERIFY(widgetOf(*form.Edit1).x() != builtAt);
    for (auto* label : fixture.listLabels())
        QCOMPARE(label->x(), builtAt);

    // Labels take their x from Edit1 only when they are built, so clearing and building again
    // brings them under the box's new place.
    form.ClearList();
    fixture.state->ListShown = 1;
    form.ShowList(fixture.state->HomeTable);
    for (auto* label : fixture.listLabels())
        QCOMPARE(label->x(), widgetOf(*form.Edit1).x());
}

void LinkListViewTest::longCaptionBringsScrollBars() {
    test::FormFixture fixture;
    fixture.write("vtsy.txt", std::string(400, 'W') + "\nhttp://x/\n");
    QVERIFY(fixture.createShown());
    TForm1& form = *fixture.form;
    auto* scroll = widgetOf(form).findChild<QScrollArea*>();
    // 400 letters reach thousands of pixels past the window's edge.
    QTRY_VERIFY(scroll->horizontalScrollBar()->maximum() > 1000);

    // The same list cleared and built again in one go: the scroll bars stay
    // as they are, and the client area is not resized on the way.
    const auto rebuild = [&] {
        // Events are processed only after both calls, so the layout sees the finished list and not
        // the empty one in between.
        form.ClearList();
        form.ShowList(fixture.state->HomeTable);
        QCoreApplication::processEvents();
    };
    rebuild(); // at the box's place now: the window was centred again since the start
    // The spy starts after the first rebuild, which may still change the range; only the second
    // one must leave it alone.
    QSignalSpy rangeChanges(scroll->horizontalScrollBar(), &QScrollBar::rangeChanged);
    rebuild();
    QCOMPARE(rangeChanges.count(), 0);
    QVERIFY(scroll->horizontalScrollBar()->isVisible());

    // A clear with no rebuild after it does let the range shrink, so the steady range above comes
    // from building again in the same go.
    form.ClearList();
    QTRY_VERIFY(scroll->horizontalScrollBar()->maximum() < 100);
}

void LinkListViewTest::everyRecordIsReachedByScrolling_data() {
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("search"); // else the home list
    QTest::addColumn<bool>("wheel");  // else the scroll bar's page steps
    QTest::newRow("25 home records, wheel") << 25 << false << true;
    QTest::newRow("25 home records, scroll bar") << 25 << false << false;
    // These results span 2 * 9943 * 30 = 596580 pixels, which makes the limit on live labels at
    // the end of the test meaningful.
    QTest::newRow("9943 results, scroll bar") << 9943 << true << false;
}

void LinkListViewTest::everyRecordIsReachedByScrolling() {
    QFETCH(int, records);
    QFETCH(bool, search);
    QFETCH(bool, wheel);
    test::FormFixture fixture;
    // For a search the home list has just 3 records under another name, so a ListCount equal to
    // `records` proves that the results replaced it.
    fixture.write("vtsy.txt",
                  search ? test::numberedLinks("home", 3) : test::numberedLinks("video", records));
    writeVideoLibrary(fixture, records);
    QVERIFY(fixture.createShown());
    TForm1& form = *fixture.form;
    widgetOf(form).resize(900, 600);
    if (search) {
        form.Edit1->setText("video");
        QTest::keyClick(&widgetOf(*form.Edit1), Qt::Key_Return);
    }
    QCOMPARE(fixture.state->ListCount, records);
    QScrollBar* bar = verticalBar(form);
    // The scroll bar's length is the whole list's: its last line ends at the bottom.
    const int lineHeight = fixture.listLabels().front()->height();
    // Maximum plus visible height is the full height of the content. For 25 records that is 2 * 25
    // * 30 + 120 = 1620 plus the height of one line.
    QTRY_COMPARE(bar->maximum() + form.visibleClientRect().Height(),
                 2 * records * 30 + 120 + lineHeight);

    // Every record's two lines come into view in order, each in its slot,
    // all at the Left that the first rows took when the list was built.
    const int left = fixture.listLabels().front()->x();
    std::vector<QString> seen(size_t(2 * records + 1));
    size_t mostLabels = 0;
    for (int step = 0;; ++step) {
        // The bound ends the loop with a message if the bar stops moving before its end, where it
        // would otherwise run for ever.
        QVERIFY2(step < 2 * records, "the list does not scroll to its end");
        for (auto* label : labelsSeen(fixture)) {
            const int slot = (label->y() - 120) / 30;
            // The division above rounds down, so this turns the slot back into a place and catches
            // a label that is off the 30-pixel grid.
            QCOMPARE(label->y(), slot * 30 + 120);
            QCOMPARE(label->x(), left);
            seen[size_t(slot)] = label->shownText();
        }
        // This counts the labels that exist, not just those in view, as rows kept out of sight are
        // what could grow with the list.
        mostLabels = std::max(mostLabels, fixture.listLabels().size());
        // The end is tested after the labels were gathered, so the last page is recorded too.
        if (bar->value() == bar->maximum())
            break;
        if (wheel) {
            QWidget* viewport = widgetOf(form).findChild<QScrollArea*>()->viewport();
            const QPointF at(100, 100);
            // An angle delta of -120 is one notch of the wheel downwards. The event is sent
            // straight to the viewport and handled before sendEvent returns.
            QWheelEvent down(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &down);
        } else {
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        }
    }
    for (int record = 1; record <= records; ++record) {
        const QString prefix = search ? "Video" : "video";
        // A slot that never came into view still holds an empty string and fails here, so skipped
        // rows are found as well as wrong ones.
        QCOMPARE(seen[size_t(2 * record - 1)], QString("%1 %2").arg(prefix).arg(record));
        QCOMPARE(seen[size_t(2 * record)], QString("http://video/%1").arg(record));
    }
    // A screenful and a few pages around it, whatever the list's length.
    QVERIFY2(mostLabels <= 200, qPrintable(QString::number(mostLabels)));
    // The rows at the end were built last, by the view's own loop.
    QCOMPARE(fixture.state->RecordCursor, records + 1);
    QCOMPARE(fixture.state->LabelCursor, 2 * records + 1);
    QCOMPARE(fixture.state->ListCount, records);

    // A clear frees every label that exists, wherever the list stands.
    bar->setValue(bar->maximum() / 2);
    form.ClearList();
    QVERIFY(fixture.listLabels().empty());
    for (auto* slot : form.LabelSlots)
        QCOMPARE(slot, nullptr);
    QTRY_COMPARE(bar->maximum(), 0);
}

void LinkListViewTest::releasedRowsComeBackAsTheyWere() {
    test::FormFixture fixture;
    // Record 1 has an ampersand in its title and an address that is no link; record 2 is an
    // ordinary link. Labels 0 to 3 thus cover the cases compared after the rows are rebuilt.
    fixture.write("vtsy.txt", "a&b\nplain address\n" + test::numberedLinks("r", 9942));
    QVERIFY(fixture.createShown());
    TForm1& form = *fixture.form;
    widgetOf(form).resize(900, 600);
    QScrollBar* bar = verticalBar(form);
    QTRY_VERIFY(bar->maximum() > 500000);
    QWidget* viewport = widgetOf(form).findChild<QScrollArea*>()->viewport();
    const QImage before = viewport->grab().toImage();
    // QPointer turns null when the label is destroyed, which makes the release visible without
    // touching freed memory.
    const QPointer<platform::LabelWidget> first = fixture.listLabels().front();
    QVERIFY(first);
    const int left = first->x();

    // No events are processed before the next check, so rows must be released and built while the
    // bar's value is being set.
    bar->setValue(bar->maximum());
    QVERIFY(!first); // released far out of sight
    QCOMPARE(labelsSeen(fixture).back()->shownText(), QStringLiteral("http://r/9942"));
    bar->setValue(0);

    // Built again: the same captions, places, colours and handlers.
    const auto labels = fixture.listLabels();
    QCOMPARE(labels[0]->shownText(), QStringLiteral("a&b"));
    QCOMPARE(labels[0]->pos(), QPoint(left, 150));
    QCOMPARE(platform::toQColor(labels[1]->fontColor()), kTextColor);
    QVERIFY(!labels[1]->label().OnClick);
    QCOMPARE(platform::toQColor(labels[3]->fontColor()), kLinkColor);
    QVERIFY(bool(labels[3]->label().OnClick));
    // Comparing the pixels also catches differences in font, place or colour that the single
    // checks above do not ask for.
    QCOMPARE(viewport->grab().toImage(), before);
}

QTEST_MAIN(LinkListViewTest)
#include "linklistview_test.moc"
