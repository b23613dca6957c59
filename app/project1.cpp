// Vantorel: the program's entry, a launcher without Qt. A start in a folder
// whose program already runs hands over to it and ends within milliseconds,
// having loaded no window code; otherwise the window program is loaded from
// its module and runs here (windowprogram.cpp). "vantorel --import
// [SOURCE...]" brings bookmarks into the link files and ends, without a
// window or a display.

#include "app/windowmodule.h"
#include "app/windowprogram.h"
#include "bookmarks/bookmarkimport.h"
#include "platform/linux/instanceplace.h"
#include "platform/linux/startdecision.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

/// The window module's entry when it is of this launcher's version; null,
/// with the reason on standard error, when it is missing, cannot be used or
/// is of another build.
const VantorelWindowEntry* findWindowEntry(const std::string& programDir) {
    std::string passedOver;
    for (const std::string& folder : vantorel::windowModuleFolders(programDir)) {
        const std::string file = folder + "/" + vantorel::kWindowModuleFile;
        if (::access(file.c_str(), F_OK) != 0)
            continue;
        if (const std::string why = vantorel::untrustedFolderReason(folder); !why.empty()) {
            passedOver += "; " + folder + " is passed over: " + why;
            continue;
        }
        if (const std::string why = vantorel::unusableModuleReason(file); !why.empty()) {
            std::fprintf(stderr, "vantorel: cannot use the window program %s: %s\n", file.c_str(),
                         why.c_str());
            return nullptr;
        }
        // The module stays loaded until the process ends: Qt's objects and
        // handlers registered at exit live in it.
        void* module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            std::fprintf(stderr, "vantorel: cannot load the window program: %s\n", ::dlerror());
            return nullptr;
        }
        const auto* entry =
            static_cast<const VantorelWindowEntry*>(::dlsym(module, vantorel::kWindowEntrySymbol));
        if (!entry || entry->version != vantorel::kWindowEntryVersion || !entry->run) {
            std::fprintf(stderr,
                         "vantorel: the window program %s is of another version than this "
                         "launcher (version %u); install both from the same build\n",
                         file.c_str(), vantorel::kWindowEntryVersion);
            return nullptr;
        }
        return entry;
    }
    std::fprintf(stderr,
                 "vantorel: no window program %s beside the program or where it was "
                 "installed%s\n",
                 vantorel::kWindowModuleFile, passedOver.c_str());
    return nullptr;
}

/// Loads the window module and runs it; status 1 with the reason on
/// standard error when it cannot be loaded.
int loadAndRunWindowProgram(int argc, char* argv[], const std::string& programDir,
                            vantorel::platform::StartDecision&& start) {
    const VantorelWindowEntry* entry = findWindowEntry(programDir);
    if (!entry) {
        // The socket and the lock file are this start's own while it holds
        // the lock: nothing of them is left behind.
        if (start.kind == vantorel::platform::StartDecision::Kind::Serve) {
            ::unlink(start.place.socketPath.c_str());
            ::unlink(start.place.lockPath.c_str());
        }
        return 1;
    }
    const VantorelWindowStart windowStart =
        vantorel::windowStartOf(argc, argv, programDir.c_str(), start);
    // The descriptors are the window program's from here on.
    start.lock.release();
    start.listener.release();
    return entry->run(&windowStart);
}

/// "--import [SOURCE...]": the summary on standard output, or the one line
/// of what is wrong on standard error with status 1.
int importBookmarks(int argc, char* argv[], const std::string& programDir) {
    const std::vector<std::filesystem::path> sources(argv + 2, argv + argc);
    const bookmarks::ImportOutcome outcome = bookmarks::importBookmarks(sources, programDir);
    std::fprintf(outcome.status == 0 ? stdout : stderr, "%s%s\n",
                 outcome.status == 0 ? "" : "vantorel: ", outcome.message.c_str());
    return outcome.status;
}

} // namespace

int main(int argc, char* argv[]) {
    // The program's real folder: links to the program file are followed.
    const std::string programDir = vantorel::platform::programFolder(argc > 0 ? argv[0] : nullptr);
    // An import touches neither the display nor a running program: it only
    // writes link files, which the running program reads at its next search.
    if (argc > 1 && std::strcmp(argv[1], "--import") == 0)
        return importBookmarks(argc, argv, programDir);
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
    return loadAndRunWindowProgram(argc, argv, programDir, std::move(start));
}
