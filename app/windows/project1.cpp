// Vantorel on Windows: the program's entry. "vantorel.exe --import
// [SOURCE...]" brings bookmarks into the program's folder and shows the
// outcome in a box, with no window. A start whose first argument is a file
// (a file dropped onto the program file in Explorer) imports the files it
// was given and then goes on as any other start. A start from a folder whose
// program already runs brings that program's window forward and ends;
// otherwise the main window is made from the data files beside the program
// and the event loop runs until the window is closed.

#include "bookmarks/bookmarkimport.h"
#include "linkdata/linkstate.h"
#include "mainwindow/unit1.h"
#include "platform/activation.h"
#include "platform/errorreport.h"
#include "platform/laterstart.h"
#include "platform/windows/messageloop.h"
#include "platform/windows/native.h"
#include "platform/windows/programfolder.h"
#include "platform/windows/singleinstance.h"

#include <filesystem>
#include <memory>
#include <objbase.h>
#include <shellapi.h>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace {

using namespace vantorel;

/// Says in an error box why a later start opens no window.
void reportLaterStart(platform::SingleInstance::Start start) {
    using Start = platform::SingleInstance::Start;
    std::string text =
        start == Start::NotAnswering ? platform::kPeerNotAnswering : platform::kInstanceNameHeld;
    text[0] = static_cast<char>(text[0] - 'a' + 'A'); // a sentence in a box
    platform::ShowException(std::runtime_error(text));
}

/// The program's arguments after its own name, as Windows passed them: UTF-16.
std::vector<std::wstring> arguments() {
    int count = 0;
    wchar_t** list = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::wstring> taken;
    for (int i = 1; list && i < count; ++i)
        taken.emplace_back(list[i]);
    ::LocalFree(list);
    return taken;
}

/// Imports the bookmarks of `sources` into the program's folder and shows
/// the outcome (the summary, or the one line of what is wrong); its status.
/// There is no console to write it to.
int importAndShow(std::vector<std::wstring>::const_iterator first,
                  std::vector<std::wstring>::const_iterator last) {
    const std::vector<std::filesystem::path> sources(first, last);
    bookmarks::ImportOutcome outcome;
    try {
        outcome = bookmarks::importBookmarks(sources, platform::programFolder());
    } catch (const std::exception& error) {
        platform::ShowException(error);
        return 1;
    }
    platform::ShowMessage(outcome.status == 0 ? platform::MessageKind::Information
                                              : platform::MessageKind::Error,
                          outcome.message);
    return outcome.status;
}

} // namespace

int main() {
    const std::vector<std::wstring> args = arguments();
    if (!args.empty() && args.front() == L"--import")
        return importAndShow(args.begin() + 1, args.end());
    std::error_code notAFile;
    if (!args.empty() && std::filesystem::is_regular_file(args.front(), notAFile))
        importAndShow(args.begin(), args.end());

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
    instance.serve([&form](const platform::LaterStart& start) {
        if (form)
            form->BringToFront(start);
        else
            platform::activateBoxForLaterStart(start);
    });
    // The data files' paths are UTF-8, as the link data's file functions take them.
    form = std::make_unique<TForm1>(*state, platform::utf8FromWide(platform::programFolder()));
    form->ImportBookmarks = bookmarks::importBookmarks;
    form->OnClose = [] { platform::quitMessageLoop(0); };
    form->showMaximized();
    const int status = platform::runMessageLoop();
    form.reset();
    ::CoUninitialize();
    return status;
}
