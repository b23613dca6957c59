// The outer width that centring counts: the frame as far as it lies on the screen.

#include "platform/linux/framemargins.h"

#include <QTest>

using vantorel::platform::visibleOuterWidth;

// Checks that the width is the client's plus the left and right margins, less whatever falls
// outside the screen on either side.
class VisibleWidthTest : public QObject {
    Q_OBJECT
private slots:
    void width_data();
    void width();
};

void VisibleWidthTest::width_data() {
    QTest::addColumn<QRect>("client");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<int>("expected");
    // The screen is 1280x800 at 0,0 throughout.
    QTest::newRow("maximized, title bar only")
        << QRect(0, 19, 1280, 781) << QMargins(0, 19, 0, 0) << 1280;
    // Nothing is cut off: 1 + 1032 + 1 = 1034.
    QTest::newRow("normal window with borders inside the screen")
        << QRect(100, 120, 1032, 727) << QMargins(1, 20, 1, 5) << 1034;
    // The frame runs from -32 to 1312, and both ends are cut to the screen's 0 and 1280.
    QTest::newRow("maximized with a shadow past both edges")
        << QRect(0, 30, 1280, 770) << QMargins(32, 62, 32, 32) << 1280;
    // The left edge, 10 - 32 = -22, is cut to 0; the right edge is 1010 + 32 = 1042.
    QTest::newRow("shadow partly on screen")
        << QRect(10, 40, 1000, 700) << QMargins(32, 62, 32, 32) << 1042;
    // Only the right margin is lost: 1280 - (280 - 32) = 1032.
    QTest::newRow("at the right edge")
        << QRect(280, 40, 1000, 700) << QMargins(32, 62, 32, 32) << 1032;
    QTest::newRow("no frame known yet") << QRect(0, 0, 1280, 800) << QMargins() << 1280;
}

void VisibleWidthTest::width() {
    QFETCH(QRect, client);
    QFETCH(QMargins, frame);
    QFETCH(int, expected);
    QCOMPARE(visibleOuterWidth(client, frame, QRect(0, 0, 1280, 800)), expected);
}

QTEST_APPLESS_MAIN(VisibleWidthTest)
#include "visiblewidth_test.moc"
