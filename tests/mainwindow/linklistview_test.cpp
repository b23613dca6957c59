// The link list view: labels, their places and colours, clearing, and
// opening a link.

#include "formfixture.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace vantorel;

namespace {
const QColor kTextColor(66, 65, 66);
const QColor kLinkColor(106, 106, 255);
} // namespace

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
};

void LinkListViewTest::buildsTwoLabelsPerRecord_data() {
    QTest::addColumn<int>("records");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("ten") << 10;
    QTest::newRow("twelve shows ten") << 12;
}

void LinkListViewTest::buildsTwoLabelsPerRecord() {
    QFETCH(int, records);
    test::FormFixture fixture;
    fixture.write("vtsy.txt", test::numberedLinks("r", records));
    TForm1& form = fixture.create();

    const int shown = std::min(records, 10);
    const auto labels = fixture.listLabels();
    QCOMPARE(int(labels.size()), 2 * shown);
    for (int slot = 1; slot <= 2 * shown; ++slot) {
        platform::TLabel* label = labels[size_t(slot - 1)];
        QCOMPARE(form.LabelSlots[size_t(slot)], label);
        QCOMPARE(label->pos(), QPoint(form.Edit1->x(), slot * 30 + 120));
        QCOMPARE(label->font().family(), QStringLiteral("宋体"));
        // Drawn with the Song face that the setup script installs.
        QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("AR PL SungtiL GB"));
        QCOMPARE(label->font().pixelSize(), 20);
        QVERIFY(!label->font().bold());
        const int record = (slot + 1) / 2;
        const std::string expected =
            slot % 2 ? "r " + std::to_string(record) : "http://r/" + std::to_string(record);
        QCOMPARE(label->Caption(), expected);
    }
    if (shown == 10)
        QCOMPARE(labels.back()->y(), 720);
    QCOMPARE(fixture.state->ListCount, records);
    QCOMPARE(fixture.state->RecordCursor, shown + 1);
    QCOMPARE(fixture.state->LabelCursor, 2 * shown + 1);
    QCOMPARE(form.LabelSlots[0], nullptr);
}

void LinkListViewTest::clearFreesEveryLabelBuilt() {
    test::FormFixture fixture;
    fixture.write("vtsy.txt", test::numberedLinks("r", 12));
    TForm1& form = fixture.create();
    for (int cycle = 0; cycle < 3; ++cycle) {
        QCOMPARE(int(fixture.listLabels().size()), 20);
        form.ClearList();
        QVERIFY(fixture.listLabels().empty());
        QCOMPARE(fixture.state->ListShown, 0);
        QCOMPARE(fixture.state->ListCount, 12);
        form.ClearList(); // a second clear frees nothing
        QCOMPARE(fixture.state->ListShown, 0);
        for (auto* slot : form.LabelSlots)
            QCOMPARE(slot, nullptr);
        fixture.state->ListShown = 1;
        form.ShowList(fixture.state->HomeTable);
    }
}

void LinkListViewTest::isLink_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("link");
    QTest::newRow("http") << QByteArray("http://example.org") << true;
    QTest::newRow("www") << QByteArray("www.example.org") << true;
    QTest::newRow("http prefix alone") << QByteArray("http://") << true;
    QTest::newRow("www prefix alone") << QByteArray("www.") << true;
    QTest::newRow("secure scheme") << QByteArray("https://example.org") << false;
    QTest::newRow("capitals") << QByteArray("HTTP://example.org") << false;
    QTest::newRow("partly capitals") << QByteArray("Www.example.org") << false;
    QTest::newRow("leading blank") << QByteArray(" http://example.org") << false;
    QTest::newRow("other scheme") << QByteArray("ftp://example.org") << false;
    QTest::newRow("six of seven") << QByteArray("http:/") << false;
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
    fixture.write("vtsy.txt", "http://title.example/\nhttps://secure\nT2\nwww.b.example\n");
    fixture.create();
    const auto labels = fixture.listLabels();
    QCOMPARE(labels.size(), size_t(4));
    const QColor expected[] = {kTextColor, kTextColor, kTextColor, kLinkColor};
    for (size_t i = 0; i < labels.size(); ++i) {
        QCOMPARE(platform::toQColor(labels[i]->FontColor()), expected[i]);
        QCOMPARE(bool(labels[i]->OnClick), i == 3);
        QCOMPARE(labels[i]->cursor().shape(), Qt::ArrowCursor);
    }
    QTest::mouseClick(labels[0], Qt::LeftButton);
    QTest::mouseClick(labels[1], Qt::LeftButton);
    QVERIFY(fixture.shell.calls.empty());
    QVERIFY(fixture.tray.calls.empty());
}

void LinkListViewTest::clickOpensTheAddressThenHidesIntoTheTray() {
    test::FormFixture fixture;
    fixture.write("vtsy.txt", "Search\nhttp://q.example/?a=1&b=2\n");
    TForm1& form = fixture.create();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    fixture.shell.result = 2; // the shell fails: the window hides all the same

    QTest::mouseClick(fixture.listLabels()[1], Qt::LeftButton);

    QCOMPARE(fixture.shell.calls.size(), size_t(1));
    const platform::ShellExecuteCall& call = fixture.shell.calls.front();
    QCOMPARE(call.owner, platform::HWND(0));
    QCOMPARE(call.operation, std::string("open"));
    QCOMPARE(call.file, std::string("http://q.example/?a=1&b=2"));
    QVERIFY(call.parameters.empty() && call.directory.empty());
    QCOMPARE(call.showCommand, platform::SW_SHOWNORMAL);
    QCOMPARE(fixture.tray.calls.size(), size_t(1));
    QCOMPARE(fixture.tray.calls.front().first, platform::NIM_ADD);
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
    QCOMPARE(labels[2]->width(), metrics.horizontalAdvance("ab"));
    QCOMPARE(labels[3]->width(), metrics.horizontalAdvance("a&b"));
    QCOMPARE(labels[3]->Caption(), std::string("a&&b"));
}

void LinkListViewTest::labelsStayWhenTheWindowIsResized() {
    test::FormFixture fixture;
    fixture.write("vtsy.txt", test::numberedLinks("r", 2));
    TForm1& form = fixture.create();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const int builtAt = fixture.listLabels().front()->x();
    form.resize(form.width() + 300, form.height());
    QTRY_COMPARE(form.Edit1->x(), (form.frameGeometry().width() - 800) / 2);
    QVERIFY(form.Edit1->x() != builtAt);
    for (auto* label : fixture.listLabels())
        QCOMPARE(label->x(), builtAt);

    form.ClearList();
    fixture.state->ListShown = 1;
    form.ShowList(fixture.state->HomeTable);
    for (auto* label : fixture.listLabels())
        QCOMPARE(label->x(), form.Edit1->x());
}

void LinkListViewTest::longCaptionBringsScrollBars() {
    test::FormFixture fixture;
    fixture.write("vtsy.txt", std::string(400, 'W') + "\nhttp://x/\n");
    TForm1& form = fixture.create();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* scroll = form.findChild<QScrollArea*>();
    // 400 letters reach thousands of pixels past the window's edge.
    QTRY_VERIFY(scroll->horizontalScrollBar()->maximum() > 1000);

    // The same list cleared and built again in one go: the scroll bars stay
    // as they are, and the client area is not resized on the way.
    const auto rebuild = [&] {
        form.ClearList();
        form.ShowList(fixture.state->HomeTable);
        QCoreApplication::processEvents();
    };
    rebuild(); // at the box's place now: the window was centred again since the start
    QSignalSpy rangeChanges(scroll->horizontalScrollBar(), &QScrollBar::rangeChanged);
    rebuild();
    QCOMPARE(rangeChanges.count(), 0);
    QVERIFY(scroll->horizontalScrollBar()->isVisible());

    form.ClearList();
    QTRY_VERIFY(scroll->horizontalScrollBar()->maximum() < 100);
}

QTEST_MAIN(LinkListViewTest)
#include "linklistview_test.moc"
