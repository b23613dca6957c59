// Vantorel on Windows: the program's entry. A start from a folder whose
// program already runs brings that program's window forward and ends;
// otherwise the main window is made from the data files beside the program
// and the event loop runs until the window is closed.

#include "linkdata/linkstate.h"
#include "mainwindow/unit1.h"
#include "platform/activation.h"
#include "platform/errorreport.h"
#include "platform/laterstart.h"
#include "platform/windows/messageloop.h"
#include "platform/windows/native.h"
#include "platform/windows/programfolder.h"
#include "platform/windows/singleinstance.h"

#include <memory>
#include <objbase.h>
#include <stdexcept>
#include <string>

namespace {

/// Says in an error box why a later start opens no window.
void reportLaterStart(vantorel::platform::SingleInstance::Start start) {
    using Start = vantorel::platform::SingleInstance::Start;
    std::string text = start == Start::NotAnswering ? vantorel::platform::kPeerNotAnswering
                                                    : vantorel::platform::kInstanceNameHeld;
    text[0] = static_cast<char>(text[0] - 'a' + 'A'); // a sentence in a box
    vantorel::platform::ShowException(std::runtime_error(text));
}

} // namespace

int main() {
    using namespace vantorel;
    platform::SingleInstance instance(platform::canonicalProgramFolder());
    switch (instance.start()) {
    case platform::SingleInstance::Start::First:
        break;
    case platform::SingleInstance::Start::HandedOver:
        return 0;
    case platform::SingleInstance::Start::NotAnswering:
    case platform::SingleInstance::Start::NameHeld:
        reportLaterStart(instance.start());
        return 1;
    }
    // Accessible objects are handed to screen readers through COM.
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    auto state = std::make_unique<LinkState>();
    // While the window is being made, a later start finds at most the error
    // box of a missing data file, which comes forward; then the window.
    std::unique_ptr<TForm1> form;
    instance.serve([&form] {
        if (form)
            form->BringToFront({});
        else
            platform::activateBoxForLaterStart({});
    });
    // The data files' paths are UTF-8, as the link data's file functions take them.
    form = std::make_unique<TForm1>(*state, platform::utf8FromWide(platform::programFolder()));
    form->OnClose = [] { platform::quitMessageLoop(0); };
    form->showMaximized();
    const int status = platform::runMessageLoop();
    form.reset();
    ::CoUninitialize();
    return status;
}
