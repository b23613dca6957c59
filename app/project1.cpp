// Vantorel: the program's entry, a launcher without Qt. A start in a folder
// whose program already runs hands over to it and ends within milliseconds,
// having loaded no window code; otherwise the window program is loaded from
// its module and runs here (windowprogram.cpp).

#include "app/windowprogram.h"
#include "platform/linux/instanceplace.h"
#include "platform/linux/startdecision.h"

#include <cstdio>
#include <dlfcn.h>
#include <link.h>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

/// The file the loader took `module` from, for messages.
std::string moduleFile(void* module) {
    link_map* map = nullptr;
    if (::dlinfo(module, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name)
        return map->l_name;
    return vantorel::kWindowModuleFile;
}

/// The window module's entry when it is of this launcher's version; null,
/// with the reason on standard error, when it is missing or of another build.
const VantorelWindowEntry* findWindowEntry() {
    // A bare name: the dynamic loader looks in the launcher's run path, the
    // build folder or the install folder (and beside the program). The module
    // stays loaded until the process ends: Qt's objects and handlers
    // registered at exit live in it.
    void* module = ::dlopen(vantorel::kWindowModuleFile, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "vantorel: cannot load the window program: %s\n", ::dlerror());
        return nullptr;
    }
    const auto* entry =
        static_cast<const VantorelWindowEntry*>(::dlsym(module, vantorel::kWindowEntrySymbol));
    if (!entry || entry->version != vantorel::kWindowEntryVersion || !entry->run) {
        std::fprintf(stderr,
                     "vantorel: the window program %s is of another version than this launcher "
                     "(version %u); install both from the same build\n",
                     moduleFile(module).c_str(), vantorel::kWindowEntryVersion);
        return nullptr;
    }
    return entry;
}

/// Loads the window module and runs it; status 1 with the reason on
/// standard error when it cannot be loaded.
int loadAndRunWindowProgram(int argc, char* argv[], const std::string& programDir,
                            vantorel::platform::StartDecision&& start) {
    const VantorelWindowEntry* entry = findWindowEntry();
    if (!entry) {
        // The socket is this start's own while it holds the lock: a later
        // start must not find it.
        if (start.kind == vantorel::platform::StartDecision::Kind::Serve)
            ::unlink(start.place.socketPath.c_str());
        return 1;
    }
    const VantorelWindowStart windowStart =
        vantorel::windowStartOf(argc, argv, programDir.c_str(), start);
    // The descriptors are the window program's from here on.
    start.lock.release();
    start.listener.release();
    return entry->run(&windowStart);
}

} // namespace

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
    return loadAndRunWindowProgram(argc, argv, programDir, std::move(start));
}
