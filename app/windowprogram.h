#pragma once

#include "platform/linux/startdecision.h"

#include <string>

// The window program: everything of Vantorel that needs Qt, built as a module
// that the launcher (project1.cpp) loads only when this start is the one
// that runs. A later start hands over without it and so never loads Qt.

namespace vantorel {

/// The module's file, found through the launcher's run path.
inline constexpr char kWindowModuleFile[] = "libvantorel-window.so";
/// The name under which the module exports its RunWindowProgram entry.
inline constexpr char kWindowProgramSymbol[] = "vantorelRunWindowProgram";

/// Runs the window program for the folder `programDir` until its window is
/// closed, and returns the program's exit status. `start` is the decision
/// to run (Serve, with the folder's lock and socket, or RunAlone).
using RunWindowProgram = int (*)(int argc, char* argv[], const std::string& programDir,
                                 platform::StartDecision&& start);

} // namespace vantorel
