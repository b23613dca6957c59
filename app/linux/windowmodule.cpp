// The window program: creates the application and the main window, serves
// later starts on the bus connection the launcher claimed the folder's name
// with, and runs the event loop until the window is closed.

#include "app/linux/buspump.h"
#include "app/linux/instancebus.h"
#include "app/linux/windowentry.h"
#include "bookmarks/bookmarkimport.h"
#include "linkdata/linkstate.h"
#include "mainwindow/unit1.h"
#include "platform/activation.h"
#include "platform/linux/laterstartdata.h"

#include <QApplication>
#include <cstdio>
#include <memory>
#include <optional>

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

    auto state = std::make_unique<vantorel::LinkState>();
    // While the window is being made, a later start finds at most the error
    // box of a missing data file, which comes forward; then the window.
    std::unique_ptr<vantorel::TForm1> form;
    std::optional<vantorel::InstanceServer> instance;
    std::optional<vantorel::BusPump> pump;
    if (start->bus) {
        instance.emplace(start->bus, start->busName, [&form](const std::string& activationToken) {
            const auto later = vantorel::platform::laterStartWithToken(activationToken);
            if (form)
                form->BringToFront(later);
            else
                vantorel::platform::activateBoxForLaterStart(later);
        });
        if (instance->problem().empty())
            pump.emplace(*instance);
        else
            std::fprintf(stderr, "vantorel: %s\n", instance->problem().c_str());
    }
    form = std::make_unique<vantorel::TForm1>(*state, start->programDir);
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
