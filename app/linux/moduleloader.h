#pragma once

#include <string>

// Where the launcher takes the window module from: the folder of its own
// real file, and nowhere else. The module is code that runs as the user, so
// it is opened by absolute path from a folder that only the user or root can
// change; the loader's search (LD_LIBRARY_PATH, a run path, the current
// folder) plays no part.

struct VantorelWindowEntry;

namespace vantorel {

/// Empty when `folder` is a real folder owned by this user or root that no
/// one else may write to; otherwise why code there is not run.
std::string untrustedFolderReason(const std::string& folder);

/// Empty when `file` is a whole ELF shared object of this machine's kind,
/// owned by this user or root and writable by no one else: every part the
/// loader maps lies inside the file, so a cut file is refused here rather
/// than ending the program with SIGBUS. Otherwise what is wrong with it.
std::string unusableModuleReason(const std::string& file);

/// Loads the window module beside the launcher in `programDir` (ending with
/// '/') and returns its entry when it is of this launcher's version; null,
/// with the reason on standard error, when it is missing, cannot be used or
/// is of another build.
const VantorelWindowEntry* loadWindowEntry(const std::string& programDir);

} // namespace vantorel
