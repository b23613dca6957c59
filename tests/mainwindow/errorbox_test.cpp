// The error box as a window: owned by the main window and centred on it when
// that is on screen, asking for a close button alone, modal. Its text, icon,
// button and title are checked in startup_test.cpp; its frame under a real
// window manager in tests/x11/desktop_test.sh.

#include "formfixture.h"

#include <QTest>

using namespace vantorel;

namespace {

/// What the box was, as a window, when it showed.
struct BoxSeen {
    QWidget* owner = nullptr;
    Qt::WindowFlags flags;
    Qt::WindowModality modality = Qt::NonModal;
    QRect frame;
};

/// Answers the first error box shown while it lives with OK and keeps how it showed.
class BoxWatcher {
public:
    BoxWatcher() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || seen)
                return;
            // Let the box settle where it goes, then take it in.
            QTimer::singleShot(50, box, [this, box] {
                seen = BoxSeen{box->parentWidget(), box->windowFlags(), box->windowModality(),
                               box->frameGeometry()};
                box->accept();
            });
        });
        timer_.start();
    }
    std::optional<BoxSeen> seen;

private:
    QTimer timer_;
};

} // namespace

class ErrorBoxTest : public QObject {
    Q_OBJECT
private slots:
    void atStartTheBoxStandsAlone();
    void inTheRunningWindowTheBoxIsCentredOnIt();
};

void ErrorBoxTest::atStartTheBoxStandsAlone() {
    test::FormFixture fixture; // no home list
    BoxWatcher watcher;
    TForm1& form = fixture.create();

    QVERIFY(watcher.seen);
    // The window is not on screen yet, and is not made for the box.
    QCOMPARE(watcher.seen->owner, nullptr);
    QVERIFY(!widgetOf(form).testAttribute(Qt::WA_WState_Created));
    QCOMPARE(watcher.seen->modality, Qt::ApplicationModal);
    const Qt::WindowFlags flags = watcher.seen->flags;
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
}

void ErrorBoxTest::inTheRunningWindowTheBoxIsCentredOnIt() {
    test::FormFixture fixture;
    fixture.write("vtsy.txt", "");
    QVERIFY(fixture.createShown(QRect(100, 80, 900, 600)));
    TForm1& form = *fixture.form;

    std::filesystem::remove(fixture.folder.path("vtsy.txt"));
    BoxWatcher watcher;
    QTest::keyClick(&widgetOf(*form.Edit1), Qt::Key_Return); // reads the home list afresh

    QVERIFY(watcher.seen);
    QCOMPARE(watcher.seen->owner, &widgetOf(form));
    QCOMPARE(watcher.seen->modality, Qt::ApplicationModal);
    QVERIFY(!(watcher.seen->flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(watcher.seen->flags & Qt::WindowMaximizeButtonHint));
    const QPoint offset = watcher.seen->frame.center() - widgetOf(form).frameGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 2,
             qPrintable(QStringLiteral("off by %1, %2").arg(offset.x()).arg(offset.y())));
}

QTEST_MAIN(ErrorBoxTest)
#include "errorbox_test.moc"
