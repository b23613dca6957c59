// A small Qt program for checking the X session helpers against real Qt
// windows, and a panel for the desktop tests. Three modes:
//
//   x11_probe tray   prints "tray available: 0" or "1". Without a tray it
//                    exits with status 3. With one it shows a plain link-blue
//                    icon; a left click prints "activated", removes the icon
//                    and ends the program with status 0.
//   x11_probe input  shows a window "Harness input probe" holding one input
//                    box; Return prints the box's text (UTF-8) on a line of
//                    its own and ends the program with status 0.
//   x11_probe panel HEIGHT
//                    shows a panel "Harness panel" along the bottom of the
//                    screen, HEIGHT pixels high, that reserves its height on
//                    every desktop, and runs until it is ended.
#include "platform/linux/x11atom.h"

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QWidget>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int RunTray(QApplication& app) {
    const bool available = QSystemTrayIcon::isSystemTrayAvailable();
    std::printf("tray available: %d\n", available ? 1 : 0);
    std::fflush(stdout);
    if (!available)
        return 3;

    QPixmap pixmap(48, 48);
    pixmap.fill(QColor(106, 106, 255));
    QSystemTrayIcon tray{QIcon(pixmap)};
    tray.setToolTip("Vantorel probe");
    QObject::connect(&tray, &QSystemTrayIcon::activated,
                     [&](QSystemTrayIcon::ActivationReason reason) {
                         if (reason != QSystemTrayIcon::Trigger)
                             return;
                         std::printf("activated\n");
                         std::fflush(stdout);
                         tray.hide();
                         app.quit();
                     });
    tray.show();
    return app.exec();
}

int RunInput(QApplication& app) {
    QLineEdit box;
    box.setWindowTitle("Harness input probe");
    box.resize(400, 40);
    QObject::connect(&box, &QLineEdit::returnPressed, [&] {
        std::printf("%s\n", box.text().toUtf8().constData());
        std::fflush(stdout);
        app.quit();
    });
    box.show();
    return app.exec();
}

void setCardinals(xcb_connection_t* connection, xcb_window_t window, const char* property,
                  const std::uint32_t* values, std::uint32_t count) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                        vantorel::platform::internAtom(connection, property), XCB_ATOM_CARDINAL, 32,
                        count, values);
}

// As real panels do, the panel is a dock whose strut and desktop are set
// before it is mapped, so the window manager reads them as it takes it on.
int RunPanel(QApplication& app, int height) {
    auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || height <= 0)
        return 2;
    QWidget panel;
    panel.setWindowTitle("Harness panel");
    panel.setAttribute(Qt::WA_X11NetWmWindowTypeDock);
    panel.setWindowFlag(Qt::FramelessWindowHint);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    panel.setGeometry(screen.left(), screen.bottom() + 1 - height, screen.width(), height);
    const auto window = static_cast<xcb_window_t>(panel.winId()); // made, not yet mapped
    const std::uint32_t strut[] = {0, 0, 0, static_cast<std::uint32_t>(height)};
    setCardinals(x11->connection(), window, "_NET_WM_STRUT", strut, 4);
    const std::uint32_t everyDesktop = 0xFFFFFFFF;
    setCardinals(x11->connection(), window, "_NET_WM_DESKTOP", &everyDesktop, 1);
    xcb_flush(x11->connection());
    panel.show();
    return app.exec();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "tray") == 0)
        return RunTray(app);
    if (argc == 2 && std::strcmp(argv[1], "input") == 0)
        return RunInput(app);
    if (argc == 3 && std::strcmp(argv[1], "panel") == 0)
        return RunPanel(app, std::atoi(argv[2]));
    std::fprintf(stderr, "usage: %s tray|input|panel HEIGHT\n", argv[0]);
    return 2;
}
