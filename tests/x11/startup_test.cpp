// A later start's X11 startup id handed to the running program, to a window
// or through a form: its startup sequence is ended with a "remove" message
// to the root window, as a launcher reads it. Run inside an X session (xsession.sh).

#include "platform/activation.h"
#include "platform/linux/laterstartdata.h"
#include "platform/linux/widgetactivation.h"
#include "platform/linux/widgetof.h"
#include "platform/linux/x11atom.h"
#include "platform/tform.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <xcb/xcb.h>

namespace {

/// A launcher's view of the root window: the startup messages sent to it.
class Launcher {
public:
    Launcher() : connection_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        begin_ = vantorel::platform::internAtom(connection_, "_NET_STARTUP_INFO_BEGIN");
        more_ = vantorel::platform::internAtom(connection_, "_NET_STARTUP_INFO");
        xcb_flush(connection_);
    }
    ~Launcher() { xcb_disconnect(connection_); }
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    /// The whole messages received so far, each up to its terminating zero byte.
    QStringList messages() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (message->type == begin_)
                    pending_.clear();
                if (message->type == begin_ || message->type == more_) {
                    const char* bytes = reinterpret_cast<const char*>(message->data.data8);
                    const size_t length = strnlen(bytes, 20);
                    pending_.append(bytes, length);
                    if (length < 20)
                        done_ << QString::fromStdString(pending_);
                }
            }
            std::free(event);
        }
        return done_;
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    xcb_atom_t begin_ = 0, more_ = 0;
    std::string pending_;
    QStringList done_;
};

} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void laterStartEndsItsStartupSequence_data();
    void laterStartEndsItsStartupSequence();
    void theFormsLaterStartCarriesItsStartupId();
};

void StartupTest::laterStartEndsItsStartupSequence_data() {
    QTest::addColumn<QByteArray>("startupId");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one piece") << QByteArray("a_TIME1") << R"(remove: ID="a_TIME1")";
    // Longer than 20 bytes: sent in several pieces.
    QTest::newRow("several pieces") << QByteArray("openbox/vantorel/1234-0-host_TIME56789")
                                    << R"(remove: ID="openbox/vantorel/1234-0-host_TIME56789")";
    QTest::newRow("quotes and backslashes escaped")
        << QByteArray(R"(a"b\c)") << R"(remove: ID="a\"b\\c")";
}

void StartupTest::laterStartEndsItsStartupSequence() {
    QFETCH(QByteArray, startupId);
    QFETCH(QString, expected);
    Launcher launcher;
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    vantorel::platform::activateForLaterStart(window, startupId.toStdString());

    QTRY_COMPARE(launcher.messages(), QStringList{expected});
}

void StartupTest::theFormsLaterStartCarriesItsStartupId() {
    // The window code passes the start on without reading it.
    Launcher launcher;
    vantorel::platform::TForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&vantorel::platform::widgetOf(form)));

    vantorel::platform::activateForLaterStart(
        form, vantorel::platform::laterStartWithToken("form_TIME2"));

    QTRY_COMPARE(launcher.messages(), QStringList{R"(remove: ID="form_TIME2")"});
}

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
