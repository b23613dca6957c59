// Vantorel: the program's entry. Creates the application and the main
// window and runs the event loop until the window is closed.

#include "linkdata/linkstate.h"
#include "mainwindow/unit1.h"

#include <QApplication>
#include <memory>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    auto state = std::make_unique<vantorel::LinkState>();
    const std::string programDir = QCoreApplication::applicationDirPath().toStdString() + "/";
    vantorel::TForm1 form(*state, programDir);
    // The window may hide into the tray, so the program ends when the
    // window is closed rather than when no window is left on screen.
    QObject::connect(&form, &vantorel::TForm1::closed, &application, &QApplication::quit);
    form.showMaximized();
    return application.exec();
}
