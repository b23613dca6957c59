// What assistive technologies read of the window: the labels' roles, names,
// extents, states and actions, the boxes' names, and the list rows coming
// and going.

#include "formfixture.h"
#include "mainwindow/texts.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace vantorel;

namespace {

// Plain ints, so that the data column `role` and the cast in the comparison have the same type, as
// QCOMPARE requires.
constexpr int kText = QAccessible::StaticText;
constexpr int kLink = QAccessible::Link;

// An element without an action interface and one with no actions both give an empty list.
QStringList actionsOf(QAccessibleInterface* iface) {
    QAccessibleActionInterface* actions = iface->actionInterface();
    return actions ? actions->actionNames() : QStringList();
}

} // namespace

// There is no shared init() here: each test writes its own home list before it creates the window,
// so each owns a local fixture that takes everything down when the test returns, even at a failed
// check.
class LabelAccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void labelsReadAsDrawn_data();
    void labelsReadAsDrawn();
    void pressOnALinkDoesWhatAClickDoes();
    void focusStatesFollowTheKeyboard();
    void freedRowsLeaveTheTree();
    void boxesSayWhatTheyAreFor();
    void rowsSayTheirPlaceAndListsTheirLength();
};

void LabelAccessibilityTest::labelsReadAsDrawn_data() {
    QTest::addColumn<QByteArray>("caption"); // UTF-8, stored in code page 936
    QTest::addColumn<bool>("address");       // an address line, else a title line
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");

    const int text = kText;
    const int link = kLink;
    QTest::newRow("title") << QByteArray("Debian 官方网站") << false
                           << QStringLiteral("Debian 官方网站") << text;
    // Whether a label can be a link depends on its line in the record: an address in the title
    // line stays plain text.
    QTest::newRow("title like a link")
        << QByteArray("http://title/") << false << QStringLiteral("http://title/") << text;
    // Names follow the drawn text, where a single & vanishes and a pair shows one. In "&&&x" the
    // first two give &, the third is dropped, and "&x" is left.
    QTest::newRow("title: lone &") << QByteArray("a&b") << false << QStringLiteral("ab") << text;
    QTest::newRow("title: &&") << QByteArray("a&&b") << false << QStringLiteral("a&b") << text;
    QTest::newRow("title: & last") << QByteArray("ab&") << false << QStringLiteral("ab") << text;
    QTest::newRow("title: &&&x") << QByteArray("&&&x") << false << QStringLiteral("&x") << text;
    QTest::newRow("no link") << QByteArray("ftp://files/") << true << QStringLiteral("ftp://files/")
                             << text;
    // The https prefix is matched by case, so capitals make it plain text.
    QTest::newRow("no link: https in capitals")
        << QByteArray("HTTPS://secure/") << true << QStringLiteral("HTTPS://secure/") << text;
    QTest::newRow("https link") << QByteArray("https://secure/") << true
                                << QStringLiteral("https://secure/") << link;
    QTest::newRow("link") << QByteArray("www.example.org") << true
                          << QStringLiteral("www.example.org") << link;
    // The name loses the & as the drawing does, while opening the link must keep it;
    // pressOnALinkDoesWhatAClickDoes() checks that side.
    QTest::newRow("link with &") << QByteArray("http://q/?a=1&b=2") << true
                                 << QStringLiteral("http://q/?a=1b=2") << link;
    QTest::newRow("link with Chinese")
        << QByteArray("http://例子.cn/") << true << QStringLiteral("http://例子.cn/") << link;
}

void LabelAccessibilityTest::labelsReadAsDrawn() {
    QFETCH(QByteArray, caption);
    QFETCH(bool, address);
    QFETCH(QString, name);
    QFETCH(int, role);

    test::FormFixture fixture;
    // The caption goes into the line under test and a filler into the other, so the label wanted
    // is at index 1 for an address and at index 0 for a title.
    const std::string record =
        address ? "T\n" + caption.toStdString() + "\n" : caption.toStdString() + "\nplain\n";
    fixture.write("vtsy.txt", record);
    QVERIFY(fixture.createShown());
    TForm1& form = *fixture.form;

    platform::LabelWidget* label = fixture.listLabels()[address ? 1 : 0];
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
    QVERIFY(iface && iface->isValid());
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    // Accessible rectangles are in screen coordinates, so the label's corner has to be mapped.
    QCOMPARE(iface->rect(), QRect(label->mapToGlobal(QPoint(0, 0)), label->size()));
    QVERIFY(iface->rect().width() > 0 && iface->rect().height() > 0);
    QCOMPARE(iface->parent()->object(), &clientAreaOf(form));
    const QAccessible::State state = iface->state();
    QVERIFY(!state.invisible);
    // Links alone can take the keyboard; a focusable title would be a useless stop for a screen
    // reader user.
    QCOMPARE(bool(state.focusable), role == kLink);
    QVERIFY(!state.focused);
    const QStringList actions = actionsOf(iface);
    QCOMPARE(actions.contains(QAccessibleActionInterface::pressAction()), role == kLink);
    // Plain text offers no action whatsoever, not even setting the focus.
    if (role == kText)
        QVERIFY(actions.isEmpty());

    // Label1, the title over the box, is static text read as drawn.
    QAccessibleInterface* title = QAccessible::queryAccessibleInterface(&widgetOf(*form.Label1));
    QCOMPARE(title->role(), QAccessible::StaticText);
    QCOMPARE(title->text(QAccessible::Name), QStringLiteral("V  a  n  t  o  r  e  l"));
    QCOMPARE(title->rect(), QRect(widgetOf(*form.Label1).mapToGlobal(QPoint(0, 0)),
                                  widgetOf(*form.Label1).size()));

    // The same interface is asked again, so its state has to be worked out at each query and must
    // take in the hidden window, not just the label's own flag.
    widgetOf(form).hide();
    QVERIFY(iface->state().invisible);
}

void LabelAccessibilityTest::pressOnALinkDoesWhatAClickDoes() {
    test::FormFixture fixture;
    fixture.write("vtsy.txt", "Search\nhttps://q.example/?a=1&b=2\nPlain\nnot a link\n");
    QVERIFY(fixture.createShown());
    TForm1& form = *fixture.form;
    // Indexes 0 and 1 are the first record's title and address, 2 and 3 the second's. The pointers
    // stay good because no press here rebuilds the list.
    const auto labels = fixture.listLabels();

    // A press on a title or a non-link address does nothing.
    for (const size_t i : {size_t(0), size_t(2), size_t(3)})
        QAccessible::queryAccessibleInterface(labels[i])->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
    QVERIFY(fixture.shell.calls.empty());
    QVERIFY(!form.isHidden());

    QAccessible::queryAccessibleInterface(labels[1])->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    QCOMPARE(fixture.shell.calls.size(), size_t(1));
    // The stored address is opened with its &, not the accessible name, which lacks it.
    QCOMPARE(fixture.shell.calls.front().file, std::string("https://q.example/?a=1&b=2"));
    QCOMPARE(fixture.shell.calls.front().operation, std::string("open"));
    // Following a link puts the icon in the tray and hides the window, just as after a click.
    QCOMPARE(fixture.tray.calls.size(), size_t(1));
    QCOMPARE(fixture.tray.calls.front().first, NIM_ADD);
    QVERIFY(form.isHidden());
}

void LabelAccessibilityTest::focusStatesFollowTheKeyboard() {
    test::FormFixture fixture;
    fixture.write("vtsy.txt", test::numberedLinks("r", 2));
    TForm1& form = fixture.create();
    form.show();
    // Focus states need an active window, so this test waits for that instead of using
    // createShown(), which waits for exposure.
    QVERIFY(QTest::qWaitForWindowActive(&widgetOf(form)));
    platform::LabelWidget* first = fixture.listLabels()[1];
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(first);

    // Down in the first box goes to the first link row, passing over its title.
    QTest::keyClick(&widgetOf(*form.Edit1), Qt::Key_Down);
    QVERIFY(iface->state().focused);
    QCOMPARE(QAccessible::queryAccessibleInterface(&clientAreaOf(form))->focusChild(), iface);

    // The set-focus action puts the keyboard on a row too.
    platform::LabelWidget* second = fixture.listLabels()[3];
    QAccessible::queryAccessibleInterface(second)->actionInterface()->doAction(
        QAccessibleActionInterface::setFocusAction());
    QCOMPARE(QApplication::focusWidget(), second);
    // Moving the focus by the action must also take it away from the earlier row.
    QVERIFY(!iface->state().focused);
}

void LabelAccessibilityTest::freedRowsLeaveTheTree() {
    test::FormFixture fixture;
    fixture.write("vtsy.txt", test::numberedLinks("r", 3));
    QVERIFY(fixture.createShown());
    TForm1& form = *fixture.form;

    QAccessibleInterface* client = QAccessible::queryAccessibleInterface(&clientAreaOf(form));
    const auto rowsInTree = [client] {
        int rows = 0;
        for (int i = 0; i < client->childCount(); ++i) {
            QAccessibleInterface* child = client->child(i);
            // Label1 is static text in the same area and would be counted as a row, so it is left
            // out by identity; the role test drops the input boxes and the notification.
            if (child->object() != &widgetOf(*Form1->Label1) && !child->state().invisible &&
                (child->role() == QAccessible::StaticText || child->role() == QAccessible::Link))
                ++rows;
        }
        return rows;
    };
    // Three records with a title and an address each.
    QCOMPARE(rowsInTree(), 6);

    // The rows must be gone at once, without waiting for the event loop, or a reader could still
    // step onto freed labels.
    form.ClearList();
    QCOMPARE(rowsInTree(), 0);
    // ClearList and ShowList are called directly here, past the input box, so the test sets
    // ListShown itself before the list is shown again.
    fixture.state->ListShown = 1;
    form.ShowList(fixture.state->HomeTable);
    QCOMPARE(rowsInTree(), 6);
}

void LabelAccessibilityTest::boxesSayWhatTheyAreFor() {
    test::FormFixture fixture;
    fixture.write("vtsy.txt", "");
    QVERIFY(fixture.createShown());
    TForm1& form = *fixture.form;
    QAccessibleInterface* edit1 = QAccessible::queryAccessibleInterface(&widgetOf(*form.Edit1));
    QAccessibleInterface* edit2 = QAccessible::queryAccessibleInterface(&widgetOf(*form.Edit2));
    QCOMPARE(edit1->role(), QAccessible::EditableText);
    QCOMPARE(edit1->text(QAccessible::Name), QStringLiteral("搜索关键词"));
    QCOMPARE(edit2->text(QAccessible::Name), QStringLiteral("第二个搜索关键词"));
    // The name read through Qt, turned back into code page 936, must give the stored bytes.
    QCOMPARE(platform::toCp936(edit1->text(QAccessible::Name)), texts::edit1AccessibleName());
    // Their texts stay readable: the start text, then what is typed.
    QCOMPARE(edit1->text(QAccessible::Value), QStringLiteral("搜索，从身边开始"));
    form.Edit2->setText("kw");
    QCOMPARE(edit2->text(QAccessible::Value), QStringLiteral("kw"));
    // The window's own texts are unchanged.
    QCOMPARE(widgetOf(*form.Edit1).text(), QStringLiteral("搜索，从身边开始"));
    QCOMPARE(widgetOf(form).windowTitle(), QStringLiteral("Vantorel2013预览版"));
}

namespace {

/// The name of a notification each time it is shown: the showing is what
/// Qt tells assistive technologies, and what screen readers speak.
class ShownNotifications : public QObject {
public:
    QStringList names;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The name is read at the moment of showing, so it has to be set before the notification
        // is shown; a name set afterwards would be recorded as the old one.
        if (event->type() == QEvent::Show)
            names << QAccessible::queryAccessibleInterface(watched)->text(QAccessible::Name);
        // The event is only watched, and goes on to the notification.
        return false;
    }
};

} // namespace

void LabelAccessibilityTest::rowsSayTheirPlaceAndListsTheirLength() {
    test::FormFixture fixture;
    std::string home;
    // Record 3 gets an address that is no link, at label index 2 * 3 - 1 = 5.
    for (int i = 1; i <= 25; ++i)
        home += "T" + std::to_string(i) + (i == 3 ? "\nplain\n" : "\nhttp://r/\n");
    fixture.write("vtsy.txt", home);
    fixture.write("vtwzk.txt", test::numberedLinks("kw", 12) + "other\nhttp://o/\n");
    QVERIFY(fixture.createShown());
    TForm1& form = *fixture.form;

    // A link row's description: its record's place and the list's length.
    const auto labels = fixture.listLabels();
    const auto description = [](platform::LabelWidget* label) {
        return QAccessible::queryAccessibleInterface(label)->text(QAccessible::Description);
    };
    QCOMPARE(description(labels[1]), QStringLiteral("第 1 条，共 25 条"));
    // Index 19 belongs to record (19 + 1) / 2 = 10. The place counts records, not links, so the
    // plain address of record 3 does not shift the numbers after it.
    QCOMPARE(description(labels[19]), QStringLiteral("第 10 条，共 25 条"));
    QCOMPARE(description(labels[0]), QString()); // a title line
    QCOMPARE(description(labels[5]), QString()); // an address that is no link
    // Also on a row built later, far down the list.
    QTest::keyClick(&widgetOf(*form.Edit1), Qt::Key_Down);
    // Ctrl+End goes to whichever row has the focus after Down. It jumps to the last record, whose
    // labels may not have been built when `labels` was taken, so the list is fetched again below.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(description(fixture.listLabels().back()), QStringLiteral("第 25 条，共 25 条"));
    QCOMPARE(QAccessible::queryAccessibleInterface(QApplication::focusWidget())
                 ->text(QAccessible::Description),
             QStringLiteral("第 25 条，共 25 条"));

    // The length is told once for each new list, as a notification.
    QAccessibleInterface* notification = nullptr;
    for (auto* object : clientAreaOf(form).children()) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
        if (iface && iface->role() == QAccessible::Notification) {
            // Fails on a second notification: there must be exactly one, which is used again for
            // each list.
            QVERIFY(!notification);
            notification = iface;
        }
    }
    QVERIFY(notification);
    QCOMPARE(notification->text(QAccessible::Name), QStringLiteral("共 25 条"));
    QVERIFY(!notification->state().invisible);
    // It has to count as visible to be spoken, yet must not show in the window, so it is a pixel
    // in size at most.
    QVERIFY(notification->rect().width() <= 1 && notification->rect().height() <= 1);
    ShownNotifications shown;
    // Installed after the first list, so "共 25 条" is not among the recorded names.
    notification->object()->installEventFilter(&shown);
    form.Edit1->setText("kw");
    QTest::keyClick(&widgetOf(*form.Edit1), Qt::Key_Return);
    QCOMPARE(shown.names, QStringList{"共 12 条"});
    QCOMPARE(description(fixture.listLabels()[1]), QStringLiteral("第 1 条，共 12 条"));
    // An empty result is told as well, or the user would hear nothing after Enter.
    form.Edit1->setText("nothing");
    QTest::keyClick(&widgetOf(*form.Edit1), Qt::Key_Return);
    QCOMPARE(shown.names, (QStringList{"共 12 条", "共 0 条"}));
    // Scrolling and clearing tell nothing; a cleared list's length is withdrawn.
    form.Edit1->setText("kw");
    // The third name recorded comes from this search: a new list is told even if its length was
    // heard before. The scroll and the clearing that follow must leave the count at 3.
    QTest::keyClick(&widgetOf(*form.Edit1), Qt::Key_Return);
    widgetOf(form).findChild<QScrollArea*>()->verticalScrollBar()->setValue(200);
    form.Edit1->setText("3");
    QTest::keyClick(&widgetOf(*form.Edit1), Qt::Key_Return);
    QCOMPARE(shown.names.size(), 3);
    QVERIFY(notification->state().invisible);
    QCOMPARE(notification->text(QAccessible::Name), QString());
}

QTEST_MAIN(LabelAccessibilityTest)
#include "labelaccessibility_test.moc"
