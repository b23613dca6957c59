// A small Qt program for checking the X session helpers against real Qt
// windows. Two modes:
//
//   x11_probe tray   prints "tray available: 0" or "1". Without a tray it
//                    exits with status 3. With one it shows a plain link-blue
//                    icon; a left click prints "activated", removes the icon
//                    and ends the program with status 0.
//   x11_probe input  shows a window "Harness input probe" holding one input
//                    box; Return prints the box's text (UTF-8) on a line of
//                    its own and ends the program with status 0.
#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <cstdio>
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

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "tray") == 0)
        return RunTray(app);
    if (argc == 2 && std::strcmp(argv[1], "input") == 0)
        return RunInput(app);
    std::fprintf(stderr, "usage: %s tray|input\n", argv[0]);
    return 2;
}
