#include "platform/activation.h"

#include "laterstartdata.h"
#include "onwayland.h"
#include "platform/tform.h"
#include "tformimpl.h"
#include "widgetactivation.h"
#include "x11atom.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <xcb/xcb.h>

namespace vantorel::platform {

namespace {

// How long the compositor has to activate the window before it is shown
// anew: a request there and back takes milliseconds. Shown anew after an
// activation that was only late, the window just comes back once more.
constexpr int kActivationWaitMs = 500;
// How often a window just shown is looked at until the compositor maps it.
constexpr int kExposeCheckMs = 20;

/// Asks the compositor to activate the mapped `window`; shows it anew when
/// that has not happened a moment later, unless `mayShowAnew` is false (a
/// modal box, which hiding would close).
void activateOnWayland(QWidget& window, const std::string& activationToken,
                       bool mayShowAnew = true) {
    // Qt's Wayland platform activates a window with the token it finds in
    // XDG_ACTIVATION_TOKEN, once, and clears it; without one it asks the
    // compositor for a token of its own, which compositors may refuse.
    if (!activationToken.empty())
        qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(activationToken));
    // Once the window has had the keyboard, the request is answered: the user
    // may have moved on to another window since, which showing it anew would
    // rob of the keyboard.
    QWindow* handle = window.windowHandle();
    auto wasActive = std::make_shared<bool>(handle && handle->isActive());
    QMetaObject::Connection watch;
    if (handle)
        watch = QObject::connect(handle, &QWindow::activeChanged, handle, [handle, wasActive] {
            *wasActive = *wasActive || handle->isActive();
        });
    window.raise();
    window.activateWindow();
    // Left unused (no activation protocol), the token would go on to the
    // browser that the next link starts.
    qunsetenv("XDG_ACTIVATION_TOKEN");
    if (!mayShowAnew) {
        QObject::disconnect(watch);
        return;
    }
    QTimer::singleShot(kActivationWaitMs, &window,
                       [target = QPointer<QWidget>(&window), wasActive, watch] {
                           QObject::disconnect(watch);
                           if (!target || target->isHidden() || *wasActive ||
                               (target->windowHandle() && target->windowHandle()->isActive()))
                               return;
                           // Shown anew, the window comes back in the size state it had.
                           target->hide();
                           target->show();
                           target->activateWindow();
                       });
}

/// Ends the X11 startup sequence `startupId`: the launcher that started the
/// later start shows a busy pointer or a launch feedback until the program
/// that takes the start says so. The message goes to the root window in
/// pieces of 20 bytes, the first of type _NET_STARTUP_INFO_BEGIN.
void endStartupSequence(const std::string& startupId) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    std::string message = "remove: ID=\"";
    for (const char c : startupId) {
        if (c == '"' || c == '\\')
            message += '\\';
        message += c;
    }
    message += '"';
    message += '\0';
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t begin = internAtom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = internAtom(connection, "_NET_STARTUP_INFO");
    if (!screen || begin == XCB_ATOM_NONE || more == XCB_ATOM_NONE)
        return;
    // The messages name a window of the sender's own, made for them alone.
    const xcb_window_t sender = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, sender, screen->root, -100, -100, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    for (size_t offset = 0; offset < message.size(); offset += 20) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = sender;
        event.type = offset == 0 ? begin : more;
        std::memcpy(event.data.data8, message.data() + offset,
                    std::min<size_t>(20, message.size() - offset));
        xcb_send_event(connection, 0, screen->root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_destroy_window(connection, sender);
    xcb_flush(connection);
}

} // namespace

void activateForLaterStart(QWidget& window, const std::string& activationToken) {
    if (!onWayland()) {
        if (!activationToken.empty())
            endStartupSequence(activationToken);
        // X11 window managers activate on request, or flag the window where
        // their rules say so; a window shown anew there would only flicker.
        window.raise();
        window.activateWindow();
        return;
    }
    // A compositor activates only a window it has mapped: one just shown
    // again from the tray is asked once the compositor has shown it.
    QWindow* handle = window.windowHandle();
    if (!handle || !handle->isExposed()) {
        auto* wait = new QTimer(&window);
        QElapsedTimer waited;
        waited.start();
        wait->setInterval(kExposeCheckMs);
        QObject::connect(
            wait, &QTimer::timeout, &window, [wait, waited, target = &window, activationToken] {
                const QWindow* shown = target->windowHandle();
                if ((shown && shown->isExposed()) || waited.elapsed() >= kActivationWaitMs) {
                    wait->deleteLater();
                    wait->stop();
                    activateOnWayland(*target, activationToken);
                }
            });
        wait->start();
        return;
    }
    activateOnWayland(window, activationToken);
}

void activateForLaterStart(TForm& form, const LaterStart& start) {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) {
        activateForLaterStart(static_cast<QWidget&>(form.impl()), activationTokenOf(start));
        return;
    }
    // The window comes up, and the box it waits on comes forward above it
    // with the keyboard: the window itself cannot take it then.
    form.impl().raise();
    activateBoxForLaterStart(start);
}

void activateBoxForLaterStart(const LaterStart& start) {
    QWidget* box = QApplication::activeModalWidget();
    if (!box)
        return;
    const std::string activationToken = activationTokenOf(start);
    if (onWayland()) {
        activateOnWayland(*box, activationToken, false);
        return;
    }
    if (!activationToken.empty())
        endStartupSequence(activationToken);
    box->raise();
    box->activateWindow();
}

} // namespace vantorel::platform
