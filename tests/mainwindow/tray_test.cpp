// Hiding into the tray and coming back: the notify record, the two message
// handlers and what happens without a tray.

#include "formfixture.h"
#include "platform/linux/laterstartdata.h"

#include <QTest>
#include <QWindow>

using namespace vantorel;
using platform::NotifyIconData;

namespace {

/// The record's bytes as the layout gives them, little-endian.
std::array<std::byte, 88> expectedRecord(platform::HWND window, platform::HICON icon) {
    // The braces set all 88 bytes to zero, so the comparison also requires zeros in whatever is
    // not written below, including bytes 32 to 87 after the tip.
    std::array<std::byte, 88> bytes{};
    // Writes the lowest byte first by shifting, whatever the byte order of the machine: 0x4C8 at
    // offset 16 becomes C8 04 00 00.
    const auto put = [&bytes](size_t offset, std::uint32_t value) {
        for (size_t i = 0; i < 4; ++i)
            bytes[offset + i] = std::byte((value >> (8 * i)) & 0xFF);
    };
    // The record starts with its own size, so this value has to match the array length.
    put(0, 88);
    put(4, window);
    put(8, 0);
    put(12, 7);
    put(16, 0x4C8);
    put(20, icon);
    const char tip[] = "Vantorel";
    // Copies the eight letters without the terminator; the zero already at offset 32 ends the
    // text.
    for (size_t i = 0; i < 8; ++i)
        bytes[24 + i] = std::byte(tip[i]);
    return bytes;
}

} // namespace

// Drives the form with window messages and then reads two things: the calls kept by the fixture's
// tray recorder and the state of the window. The data-driven tests join both into one string, such
// as "add delete shown", so a missing, extra or misplaced tray call fails as clearly as a wrong
// window state.
class TrayTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void recordIsTheSameForAddAndDelete();
    void messages_data();
    void messages();
    void windowManagerMinimizeGoesIntoTheTray();
    void withoutATrayTheWindowIsMinimized();
    void manyCyclesLeaveOneIconAtMost();
    void laterStartBringsTheWindowBack_data();
    void laterStartBringsTheWindowBack();

private:
    // Held by pointer so that init() can replace it for every run; the last one goes with the test
    // object, while the application still exists.
    std::unique_ptr<test::FormFixture> fixture;
};

// QTest calls this before each test function and each data row, so recorded calls and the icon
// count start afresh with a shown window. If a check fails here, the test itself is not run.
void TrayTest::init() {
    fixture.reset(); // the old recorders go before the new ones take their place
    fixture = std::make_unique<test::FormFixture>();
    fixture->write("vtsy.txt", "");
    QVERIFY(fixture->createShown());
}

void TrayTest::recordIsTheSameForAddAndDelete() {
    TForm1& form = *fixture->form;
    // Zero handles must be ruled out first: expectedRecord() would write them as zeros too, and
    // the comparison would still succeed.
    QVERIFY(form.Handle() != 0);
    QVERIFY(form.IconHandle() != 0);
    platform::SendMessageA(form.Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    platform::SendMessageA(form.Handle(), TrayCallbackMessage, 0, WM_LBUTTONDOWN);

    const auto& calls = fixture->tray.calls;
    QCOMPARE(calls.size(), size_t(2));
    QCOMPARE(calls[0].first, NIM_ADD);
    QCOMPARE(calls[1].first, NIM_DELETE);
    // Built after the window has come back, so a match with both records also shows that the
    // handles did not change during the trip.
    const auto expected = expectedRecord(form.Handle(), form.IconHandle());
    QVERIFY(calls[0].second.bytes() == expected);
    QVERIFY(calls[1].second.bytes() == expected);
    QCOMPARE(calls[0].second.szTip(), std::string_view("Vantorel"));
}

void TrayTest::messages_data() {
    QTest::addColumn<bool>("startInTray");
    QTest::addColumn<uint>("message");
    QTest::addColumn<uint>("wParam");
    QTest::addColumn<int>("lParam");
    QTest::addColumn<QString>("expected"); // tray calls, then the window's state

    const uint sys = WM_SYSCOMMAND;
    const uint tray = TrayCallbackMessage;
    QTest::newRow("minimize") << false << sys << 0xF020u << 0 << "add hidden";
    // Only the exact value 0xF020 leads into the tray. With a low bit set, the command ends as an
    // ordinary minimize without any tray call.
    QTest::newRow("minimize with low bits") << false << sys << 0xF021u << 0 << "minimized";
    QTest::newRow("maximize") << false << sys << 0xF030u << 0 << "maximized";
    QTest::newRow("close") << false << sys << 0xF060u << 0 << "closed";
    QTest::newRow("left press") << true << tray << 0u << 0x201 << "add delete shown";
    // Of the mouse messages tried, only the left press brings the window back; release, right
    // press and double click leave it hidden with its icon in place.
    QTest::newRow("left release") << true << tray << 0u << 0x202 << "add hidden";
    QTest::newRow("right press") << true << tray << 0u << 0x204 << "add hidden";
    QTest::newRow("double click") << true << tray << 0u << 0x203 << "add hidden";
    // The delete call is made even though no icon was added before, and the window stays shown.
    QTest::newRow("left press while shown") << false << tray << 0u << 0x201 << "delete shown";
    // Carries the wParam of a minimize and the lParam of a left press, so only the message number
    // keeps it from acting.
    QTest::newRow("other message") << false << 0x401u << 0xF020u << 0x201 << "shown";
}

void TrayTest::messages() {
    QFETCH(bool, startInTray);
    QFETCH(uint, message);
    QFETCH(uint, wParam);
    QFETCH(int, lParam);
    QFETCH(QString, expected);
    TForm1& form = *fixture->form;
    int closed = 0;
    form.OnClose = [&closed] { ++closed; };
    // This records an "add" of its own, which is why the rows that start in the tray expect one
    // first.
    if (startInTray)
        form.HideToTray();

    const auto result = platform::SendMessageA(form.Handle(), message, wParam, lParam);

    QCOMPARE(result, 0);
    QStringList seen;
    for (const auto& [call, record] : fixture->tray.calls)
        seen << (call == NIM_ADD ? "add" : "delete");
    // The order matters because states can overlap: closing is checked first, so a closed form is
    // not reported as merely hidden.
    if (closed > 0)
        seen << "closed";
    else if (form.isHidden())
        seen << "hidden";
    else if (form.isMinimized())
        seen << "minimized";
    else if (widgetOf(form).isMaximized())
        seen << "maximized";
    else
        seen << "shown";
    QCOMPARE(seen.join(' '), expected);
}

void TrayTest::windowManagerMinimizeGoesIntoTheTray() {
    TForm1& form = *fixture->form;
    // Starting maximized lets the end of the test show that the trip through the tray keeps that
    // state.
    form.showMaximized();
    QTRY_VERIFY(widgetOf(form).isMaximized());
    widgetOf(form).showMinimized(); // as the window manager's minimize button does

    QTRY_VERIFY(form.isHidden());
    QTest::qWait(20); // late reports of the minimized state change nothing
    QVERIFY(form.isHidden());
    // The single call is the add; a second one would mean that the same minimize had been handled
    // twice.
    QCOMPARE(fixture->tray.calls.size(), size_t(1));

    platform::SendMessageA(form.Handle(), TrayCallbackMessage, 0, WM_LBUTTONDOWN);
    QVERIFY(widgetOf(form).isVisible());
    QTRY_VERIFY(widgetOf(form).isMaximized());
    QVERIFY(!form.isMinimized());
}

void TrayTest::withoutATrayTheWindowIsMinimized() {
    TForm1& form = *fixture->form;
    fixture->tray.trayExists = false;
    // The add is still attempted and recorded; when it fails, the form falls back to an ordinary
    // minimize instead of hiding where no icon could bring it back.
    platform::SendMessageA(form.Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    QVERIFY(!form.isHidden());
    QTRY_VERIFY(form.isMinimized());
    QTest::qWait(20); // an ordinary minimize is not turned into a tray command
    QCOMPARE(fixture->tray.calls.size(), size_t(1));
}

void TrayTest::manyCyclesLeaveOneIconAtMost() {
    TForm1& form = *fixture->form;
    for (int cycle = 0; cycle < 200; ++cycle) {
        platform::SendMessageA(form.Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        // Checked after each half of the cycle, so an icon left behind fails in the cycle that
        // caused it and not only at the end.
        QCOMPARE(fixture->tray.icons, 1);
        platform::SendMessageA(form.Handle(), TrayCallbackMessage, 0, WM_LBUTTONDOWN);
        QCOMPARE(fixture->tray.icons, 0);
    }
    QVERIFY(widgetOf(form).isVisible());
    // One add and one delete for each of the 200 cycles.
    QCOMPARE(fixture->tray.calls.size(), size_t(400));
}

void TrayTest::laterStartBringsTheWindowBack_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("expected"); // tray calls, then the window's state
    QTest::newRow("in the tray") << "tray"
                                 << "add delete maximized active";
    QTest::newRow("minimized the ordinary way") << "minimized"
                                                << "maximized active";
    QTest::newRow("behind another window") << "covered"
                                           << "maximized active";
}

void TrayTest::laterStartBringsTheWindowBack() {
    QFETCH(QString, before);
    QFETCH(QString, expected);
    TForm1& form = *fixture->form;
    form.showMaximized();
    QTRY_VERIFY(widgetOf(form).isMaximized());
    // Declared outside the branches so that, once shown, it still covers the form during
    // BringToFront().
    QWidget cover;
    if (before == "tray") {
        form.HideToTray();
    } else if (before == "minimized") {
        // Calls the default handling directly, past the form's own handler, which would turn the
        // same command into a trip to the tray.
        platform::DefWindowProcA(form.Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        QTRY_VERIFY(form.isMinimized());
    } else {
        cover.show();
        cover.activateWindow();
        QTRY_VERIFY(cover.isActiveWindow());
    }

    form.BringToFront(platform::laterStartWithToken("token-of-the-later-start"));

    // Activation arrives later, hence the retries; windowHandle() may be null and is tested before
    // it is used.
    QTRY_VERIFY(widgetOf(form).windowHandle() && widgetOf(form).windowHandle()->isActive());
    QStringList seen;
    for (const auto& [call, record] : fixture->tray.calls)
        seen << (call == NIM_ADD ? "add" : "delete");
    seen << (form.isHidden() ? "hidden" : widgetOf(form).isMaximized() ? "maximized" : "normal");
    // Can be added without a test because the wait above has already ended the function if the
    // window did not become active.
    seen << "active";
    QCOMPARE(seen.join(' '), expected);
    QVERIFY(!form.isMinimized());
}

QTEST_MAIN(TrayTest)
#include "tray_test.moc"
