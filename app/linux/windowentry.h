#pragma once

#include <cstdint>

// The window program: everything of Vantorel that needs Qt, built as a module
// that the launcher (project1.cpp) loads only when this start is the one
// that runs. A later start hands over without it and so never loads Qt.
//
// The launcher and the module meet through plain C structures, checked by
// version before anything else is read: a launcher may meet a module of
// another build, and C++ types such as std::string have no layout that two
// builds agree on.

struct sd_bus;

namespace vantorel {

/// The module's file name, beside the launcher's real file.
inline constexpr char kWindowModuleFile[] = "libvantorel-window.so";
/// The name under which the module exports its VantorelWindowEntry.
inline constexpr char kWindowEntrySymbol[] = "vantorelWindowEntry";
/// Raised whenever a structure below changes its layout or meaning.
inline constexpr std::uint32_t kWindowEntryVersion = 3;

} // namespace vantorel

extern "C" {

/// What the launcher hands to the window program. The strings are the
/// launcher's; the bus connection belongs to the window program from the
/// call on.
struct VantorelWindowStart {
    std::uint32_t version; ///< kWindowEntryVersion of the launcher
    std::uint32_t size;    ///< sizeof(VantorelWindowStart) of the launcher
    int argc;
    char** argv;
    const char* programDir; ///< the program's folder (LinkState::ProgramDir)
    sd_bus* bus;            ///< owns busName, for serving later starts; null: run alone
    const char* busName;
};

/// What the module exports under kWindowEntrySymbol.
struct VantorelWindowEntry {
    std::uint32_t version; ///< kWindowEntryVersion of the module
    /// Runs the window program until its window is closed; the exit status.
    int (*run)(const VantorelWindowStart* start);
};

} // extern "C"
