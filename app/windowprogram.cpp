// The window program: creates the application and the main window and runs
// the event loop until the window is closed.

#include "windowprogram.h"

#include "linkdata/linkstate.h"
#include "mainwindow/unit1.h"
#include "platform/linux/singleinstance.h"

#include <QApplication>
#include <memory>
#include <type_traits>

extern "C" __attribute__((visibility("default"))) int
vantorelRunWindowProgram(int argc, char* argv[], const std::string& programDir,
                         vantorel::platform::StartDecision&& start) {
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    vantorel::platform::SingleInstance instance(std::move(start));

    auto state = std::make_unique<vantorel::LinkState>();
    vantorel::TForm1 form(*state, programDir + "/");
    QObject::connect(&instance, &vantorel::platform::SingleInstance::showRequested, &application,
                     [&form](const QByteArray& activationToken) {
                         form.BringToFront(activationToken.toStdString());
                     });
    // The window may hide into the tray, so the program ends when the
    // window is closed rather than when no window is left on screen.
    form.OnClose = [] { QApplication::quit(); };
    form.showMaximized();
    // The desktop's activation token was for this start's own window; the
    // programs this one opens links with must not reuse it.
    qunsetenv("XDG_ACTIVATION_TOKEN");
    qunsetenv("DESKTOP_STARTUP_ID");
    return application.exec();
}

// The launcher calls it through this type.
static_assert(std::is_same_v<decltype(&vantorelRunWindowProgram), vantorel::RunWindowProgram>);
