// The Linux backend's conversions between the window code's types and Qt's:
// key codes, modifier flags, colours, rectangles, fonts and code page 936 text.

#include "codepage/cp936.h"
#include "platform/linux/qtconversions.h"

#include <QApplication>
#include <QTest>

using namespace vantorel::platform;

// Checks each conversion on its own, mostly from tables of input and expected value. Keys,
// modifiers and colours are tested in one direction, from Qt or to Qt, while rectangles and texts
// are tested in both. No state is carried from one test to the next, apart from the font
// substitutes, which Qt keeps for the whole application.
class QtConversionsTest : public QObject {
    Q_OBJECT
private slots:
    void virtualKeys_data();
    void virtualKeys();
    void shiftStates_data();
    void shiftStates();
    void colours_data();
    void colours();
    void rectangles();
    void fonts();
    void texts_data();
    void texts();
};

void QtConversionsTest::virtualKeys_data() {
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("virtualKey");
    // The Windows values themselves, not the constants, so that a wrong
    // constant fails too.
    QTest::newRow("no key") << 0 << 0;
    QTest::newRow("Down") << int(Qt::Key_Down) << 0x28;
    QTest::newRow("Up") << int(Qt::Key_Up) << 0x26;
    QTest::newRow("Left") << int(Qt::Key_Left) << 0x25;
    QTest::newRow("Right") << int(Qt::Key_Right) << 0x27;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 0x21;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0x22;
    QTest::newRow("Home") << int(Qt::Key_Home) << 0x24;
    QTest::newRow("End") << int(Qt::Key_End) << 0x23;
    QTest::newRow("Return") << int(Qt::Key_Return) << 0x0D;
    // Qt tells the two Enter keys apart, but Windows gives both the code 0x0D, so two Qt keys must
    // meet in one value.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 0x0D;
    QTest::newRow("Space") << int(Qt::Key_Space) << 0x20;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0x1B;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << 0x09;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0x08;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << 0x2E;
    QTest::newRow("Control") << int(Qt::Key_Control) << 0x11;
    QTest::newRow("A") << int(Qt::Key_A) << 0x41;
    QTest::newRow("Z") << int(Qt::Key_Z) << 0x5A;
    QTest::newRow("0") << int(Qt::Key_0) << 0x30;
    QTest::newRow("9") << int(Qt::Key_9) << 0x39;
    QTest::newRow("F1") << int(Qt::Key_F1) << 0x70;
    // The last of a run: F1 is 0x70, and eleven keys further is 0x7B.
    QTest::newRow("F12") << int(Qt::Key_F12) << 0x7B;
    // A key without a mapping gives 0xFF, which keeps it distinct from the 0 of no key at all.
    QTest::newRow("backquote, no code of its own here") << int(Qt::Key_QuoteLeft) << 0xFF;
}

void QtConversionsTest::virtualKeys() {
    QFETCH(int, qtKey);
    QFETCH(int, virtualKey);
    QCOMPARE(virtualKeyOf(qtKey), virtualKey);
}

void QtConversionsTest::shiftStates_data() {
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<uint>("state");
    QTest::newRow("none") << int(Qt::NoModifier) << 0u;
    QTest::newRow("Ctrl") << int(Qt::ControlModifier) << uint(ssCtrl);
    QTest::newRow("Shift+Alt") << int(Qt::ShiftModifier | Qt::AltModifier) << uint(ssShift | ssAlt);
    // Qt reports the keypad as a modifier, but the shift state expected here has no flag for it,
    // so the bit must be dropped and not passed on.
    QTest::newRow("keypad alone") << int(Qt::KeypadModifier) << 0u;
}

void QtConversionsTest::shiftStates() {
    QFETCH(int, modifiers);
    QFETCH(uint, state);
    QCOMPARE(shiftStateOf(Qt::KeyboardModifiers(modifiers)), TShiftState(state));
}

void QtConversionsTest::colours_data() {
    QTest::addColumn<uint>("value");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("window") << 0xF7F7F7u << QColor(247, 247, 247);
    // Red is the low byte: 0xFF6A6A splits into red 0x6A = 106, green 0x6A = 106 and blue 0xFF =
    // 255. Reading it as RRGGBB would swap red and blue.
    QTest::newRow("link: blue in the high byte") << 0xFF6A6Au << QColor(106, 106, 255);
    QTest::newRow("red in the low byte") << 0x0000FFu << QColor(255, 0, 0);
    QTest::newRow("green") << 0x00FF00u << QColor(0, 255, 0);
}

void QtConversionsTest::colours() {
    QFETCH(uint, value);
    QFETCH(QColor, colour);
    QCOMPARE(toQColor(value), colour);
}

void QtConversionsTest::rectangles() {
    // Right and Bottom lie just outside the rectangle: 608 + 200 = 808 and 100 + 20 = 120.
    const TRect rect = TRect::Sized(608, 100, 200, 20);
    QCOMPARE(rect.Right, 808);
    QCOMPARE(rect.Bottom, 120);
    QCOMPARE(toQRect(rect), QRect(608, 100, 200, 20));
    QCOMPARE(toQRect(rect).bottom(), 119); // Qt's bottom lies inside
    // A single pixel left of the origin shows an off-by-one error best: Qt's right() is -3 here,
    // the same as left(), so copying the edges would give a width of 0 where Right must be -2.
    QVERIFY(fromQRect(QRect(-3, 7, 1, 1)) == TRect::Sized(-3, 7, 1, 1));
}

void QtConversionsTest::fonts() {
    // The face name goes in as code page 936 bytes and must come out as Unicode in family().
    const QFont font = toQFont({vantorel::cp936::fromUtf8("宋体"), 24, true, GB2312_CHARSET});
    QCOMPARE(font.family(), QStringLiteral("宋体"));
    QCOMPARE(font.pixelSize(), 24);
    QVERIFY(font.bold());
    QVERIFY(QFont::substitutes(QStringLiteral("宋体"))
                .contains("AR PL SungtiL GB", Qt::CaseInsensitive));
    QVERIFY(!toQFont({"MS Sans Serif", 11, false, DEFAULT_CHARSET}).bold());
    // Compared with Qt's own metrics, since the height in pixels depends on the fonts installed.
    QCOMPARE(lineHeight({"MS Sans Serif", 11, false, DEFAULT_CHARSET}),
             QFontMetrics(toQFont({"MS Sans Serif", 11, false, DEFAULT_CHARSET})).height());
}

void QtConversionsTest::texts_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << "http://a.example/";
    // Mixes one-byte and two-byte characters: 7 ASCII characters and 5 others make 17 bytes.
    QTest::newRow("Chinese") << "第 1 条，共 25 条";
    QTest::newRow("empty") << "";
}

void QtConversionsTest::texts() {
    QFETCH(QString, text);
    const std::string encoded = toCp936(text);
    // Checked against the separate cp936 converter as well, because a round trip alone would pass
    // if both directions shared the same error.
    QCOMPARE(encoded, vantorel::cp936::fromUtf8(text.toStdString()));
    QCOMPARE(fromCp936(encoded), text);
}

QTEST_MAIN(QtConversionsTest)
#include "qtconversions_test.moc"
