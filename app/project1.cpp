// Vantorel: the program's entry. Creates the application and the main
// window and runs the event loop until the window is closed. A start in a
// folder whose program already runs hands over to it and ends, before any
// window code is loaded, so that the running window comes back at once.

#include "linkdata/linkstate.h"
#include "mainwindow/unit1.h"
#include "platform/singleinstance.h"
#include "platform/startdecision.h"

#include <QApplication>
#include <memory>

int main(int argc, char* argv[]) {
    // The program's real folder: links to the program file are followed.
    const std::string programDir = vantorel::platform::programFolder(argc > 0 ? argv[0] : nullptr);
    vantorel::platform::StartDecision start =
        vantorel::platform::decideStart(programDir, vantorel::platform::activationToken());
    switch (start.kind) {
    case vantorel::platform::StartDecision::Kind::HandedOver:
        return 0;
    case vantorel::platform::StartDecision::Kind::PeerNotAnswering:
        return 1;
    case vantorel::platform::StartDecision::Kind::Serve:
    case vantorel::platform::StartDecision::Kind::RunAlone:
        break;
    }

    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    vantorel::platform::SingleInstance instance(std::move(start));

    auto state = std::make_unique<vantorel::LinkState>();
    vantorel::TForm1 form(*state, programDir + "/");
    QObject::connect(&instance, &vantorel::platform::SingleInstance::showRequested, &form,
                     &vantorel::TForm1::BringToFront);
    // The window may hide into the tray, so the program ends when the
    // window is closed rather than when no window is left on screen.
    QObject::connect(&form, &vantorel::TForm1::closed, &application, &QApplication::quit);
    form.showMaximized();
    // The desktop's activation token was for this start's own window; the
    // programs this one opens links with must not reuse it.
    qunsetenv("XDG_ACTIVATION_TOKEN");
    qunsetenv("DESKTOP_STARTUP_ID");
    return application.exec();
}
