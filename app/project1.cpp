// Vantorel: the program's entry, a launcher without Qt. A start in a folder
// whose program already runs hands over to it and ends within milliseconds,
// having loaded no window code; otherwise the window program is loaded from
// its module and runs here (windowprogram.cpp).

#include "app/windowprogram.h"
#include "platform/linux/instanceplace.h"
#include "platform/linux/startdecision.h"

#include <cstdio>
#include <dlfcn.h>
#include <utility>

namespace {

/// Loads the window module and runs it; status 1 with the loader's reason
/// on standard error when it cannot be loaded.
int loadAndRunWindowProgram(int argc, char* argv[], const std::string& programDir,
                            vantorel::platform::StartDecision&& start) {
    // A bare name: the dynamic loader looks in the launcher's run path, the
    // build folder or the install folder (and beside the program).
    void* module = ::dlopen(vantorel::kWindowModuleFile, RTLD_NOW | RTLD_LOCAL);
    void* entry = module ? ::dlsym(module, vantorel::kWindowProgramSymbol) : nullptr;
    if (!entry) {
        std::fprintf(stderr, "vantorel: cannot load the window program: %s\n", ::dlerror());
        return 1;
    }
    // The module stays loaded until the process ends: Qt's objects and
    // handlers registered at exit live in it.
    return reinterpret_cast<vantorel::RunWindowProgram>(entry)(argc, argv, programDir,
                                                               std::move(start));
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
