// Packing a start decision into the C structure that crosses into the
// window module, and unpacking it there.

#include "windowprogram.h"

namespace vantorel {

// The lock and listener are only lent through get(), and -1 stands in for both when this start
// runs alone. The three path pointers are filled in either case.
VantorelWindowStart windowStartOf(int argc, char* argv[], const char* programDir,
                                  const platform::StartDecision& start) {
    const bool serve = start.kind == platform::StartDecision::Kind::Serve;
    return VantorelWindowStart{
        .version = kWindowEntryVersion,
        .size = sizeof(VantorelWindowStart),
        .argc = argc,
        .argv = argv,
        .programDir = programDir,
        .serve = serve ? 1 : 0,
        .lockFd = serve ? start.lock.get() : -1,
        .listenerFd = serve ? start.listener.get() : -1,
        .placeFolder = start.place.folder.c_str(),
        .socketPath = start.place.socketPath.c_str(),
        .lockPath = start.place.lockPath.c_str(),
    };
}

platform::StartDecision startDecisionOf(const VantorelWindowStart& start) {
    platform::StartDecision decision;
    // A start that runs alone ends here with the default-made decision, so the -1 descriptors and
    // the paths are never looked at.
    if (!start.serve)
        return decision;
    decision.kind = platform::StartDecision::Kind::Serve;
    decision.place = {start.placeFolder, start.socketPath, start.lockPath};
    // The decision takes the bare numbers over, so a second call on the same start would give one
    // descriptor two owners.
    decision.lock.reset(start.lockFd);
    decision.listener.reset(start.listenerFd);
    return decision;
}

} // namespace vantorel
