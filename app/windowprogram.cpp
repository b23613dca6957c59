// The window program: creates the application and the main window and runs
// the event loop until the window is closed.

#include "windowprogram.h"

#include "bookmarks/bookmarkimport.h"
#include "linkdata/linkstate.h"
#include "mainwindow/unit1.h"
#include "platform/activation.h"
#include "platform/linux/laterstartdata.h"
#include "platform/linux/singleinstance.h"

#include <QApplication>
#include <cstdio>
#include <memory>

namespace {

int runWindowProgram(const VantorelWindowStart* start) {
    if (start->version != vantorel::kWindowEntryVersion ||
        start->size != sizeof(VantorelWindowStart)) {
        std::fprintf(stderr,
                     "vantorel: the launcher is of another version (%u) than the window "
                     "program (%u)\n",
                     start->version, vantorel::kWindowEntryVersion);
        return 1;
    }
    int argc = start->argc;
    QApplication application(argc, start->argv);
    QApplication::setQuitOnLastWindowClosed(false);
    vantorel::platform::SingleInstance instance(vantorel::startDecisionOf(*start));

    auto state = std::make_unique<vantorel::LinkState>();
    // While the window is being made, a later start finds at most the error
    // box of a missing data file, which comes forward; then the window.
    std::unique_ptr<vantorel::TForm1> form;
    QObject::connect(&instance, &vantorel::platform::SingleInstance::showRequested, &application,
                     [&form](const QByteArray& activationToken) {
                         const auto later =
                             vantorel::platform::laterStartWithToken(activationToken.toStdString());
                         if (form)
                             form->BringToFront(later);
                         else
                             vantorel::platform::activateBoxForLaterStart(later);
                     });
    form = std::make_unique<vantorel::TForm1>(*state, std::string(start->programDir) + "/");
    form->ImportBookmarks = bookmarks::importBookmarks;
    // The window may hide into the tray, so the program ends when the
    // window is closed rather than when no window is left on screen.
    form->OnClose = [] { QApplication::quit(); };
    form->showMaximized();
    // The desktop's activation token was for this start's own window; the
    // programs this one opens links with must not reuse it.
    qunsetenv("XDG_ACTIVATION_TOKEN");
    qunsetenv("DESKTOP_STARTUP_ID");
    return application.exec();
}

} // namespace

extern "C" __attribute__((visibility("default")))
const VantorelWindowEntry vantorelWindowEntry{vantorel::kWindowEntryVersion, runWindowProgram};
