// A program that has nothing but a tray icon, for checking the X session
// helpers against a real Qt tray icon. Prints "tray available: 0" or "1".
// Without a tray it exits with status 3. With one it shows a plain link-blue
// icon with the tooltip "Vantorel probe"; a left click prints "activated",
// removes the icon and ends the program with status 0.
#include <QApplication>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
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
