#pragma once

#include "platform/linux/startdecision.h"

#include <cstdint>

// The window program: everything of Vantorel that needs Qt, built as a module
// that the launcher (project1.cpp) loads only when this start is the one
// that runs. A later start hands over without it and so never loads Qt.
//
// The launcher and the module meet through plain C structures, checked by
// version before anything else is read: a launcher may meet a module of
// another build (an installed one found through its run path), and C++
// types such as std::string have no layout that two builds agree on.

namespace vantorel {

/// The module's file name, in one of windowModuleFolders().
inline constexpr char kWindowModuleFile[] = "libvantorel-window.so";
/// The name under which the module exports its VantorelWindowEntry.
inline constexpr char kWindowEntrySymbol[] = "vantorelWindowEntry";
/// Raised whenever a structure below changes its layout or meaning.
inline constexpr std::uint32_t kWindowEntryVersion = 2;

} // namespace vantorel

extern "C" {

/// What the launcher hands to the window program. The strings and
/// descriptors are the launcher's until the call; the descriptors then
/// belong to the window program.
struct VantorelWindowStart {
    std::uint32_t version; ///< kWindowEntryVersion of the launcher
    std::uint32_t size;    ///< sizeof(VantorelWindowStart) of the launcher
    int argc;
    char** argv;
    const char* programDir; ///< the program's folder, without a trailing delimiter
    int serve;              ///< 1: listen for later starts (below); 0: run alone
    int lockFd;             ///< for serve: the folder's lock, held for the program's life
    int listenerFd;         ///< for serve: the listening socket
    const char* placeFolder;
    const char* socketPath;
    const char* lockPath;
};

/// What the module exports under kWindowEntrySymbol.
struct VantorelWindowEntry {
    std::uint32_t version; ///< kWindowEntryVersion of the module
    /// Runs the window program until its window is closed; the exit status.
    int (*run)(const VantorelWindowStart* start);
};

} // extern "C"

namespace vantorel {

/// The start for a decision to run (Serve or RunAlone); the decision keeps
/// its descriptors and strings, which must outlive the result.
VantorelWindowStart windowStartOf(int argc, char* argv[], const char* programDir,
                                  const platform::StartDecision& start);

/// The decision that `start` carries, taking its descriptors.
platform::StartDecision startDecisionOf(const VantorelWindowStart& start);

} // namespace vantorel
