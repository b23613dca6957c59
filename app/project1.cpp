// Vantorel: the program's entry. Creates the application and the main
// window and runs the event loop until the window is closed. A start in a
// folder whose program already runs hands over to it and ends.

#include "linkdata/linkstate.h"
#include "mainwindow/unit1.h"
#include "platform/singleinstance.h"

#include <QApplication>
#include <memory>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    // The program's real folder: applicationDirPath follows links to the program file.
    const QString programDir = QCoreApplication::applicationDirPath();
    vantorel::platform::SingleInstance instance(programDir);
    if (instance.handedOver())
        return 0;

    auto state = std::make_unique<vantorel::LinkState>();
    vantorel::TForm1 form(*state, programDir.toStdString() + "/");
    QObject::connect(&instance, &vantorel::platform::SingleInstance::showRequested, &form,
                     [&form] { form.BringToFront(QByteArray()); });
    // The window may hide into the tray, so the program ends when the
    // window is closed rather than when no window is left on screen.
    QObject::connect(&form, &vantorel::TForm1::closed, &application, &QApplication::quit);
    form.showMaximized();
    return application.exec();
}
