// Vantorel on Windows: the program's entry. A start from a folder whose
// program already runs brings that program's window forward and ends;
// otherwise the main window is made from the data files beside the program
// and the event loop runs until the window is closed.

#include "linkdata/linkstate.h"
#include "mainwindow/unit1.h"
#include "platform/windows/messageloop.h"
#include "platform/windows/native.h"
#include "platform/windows/programfolder.h"
#include "platform/windows/singleinstance.h"

#include <memory>
#include <objbase.h>

int main() {
    using namespace vantorel;
    platform::SingleInstance instance(platform::canonicalProgramFolder());
    if (!instance.isFirst())
        return 0;
    // Accessible objects are handed to screen readers through COM.
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    auto state = std::make_unique<LinkState>();
    // The data files' paths are UTF-8, as the link data's file functions take them.
    TForm1 form(*state, platform::utf8FromWide(platform::programFolder()));
    instance.serve(form, [&form] { form.BringToFront({}); });
    form.OnClose = [] { platform::quitMessageLoop(0); };
    form.showMaximized();
    const int status = platform::runMessageLoop();
    instance.withdraw();
    ::CoUninitialize();
    return status;
}
