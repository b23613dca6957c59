#pragma once

#include <string>
#include <vector>

// Where the launcher takes the window module from. The module is code that
// runs as the user, so it is opened by absolute path from folders that only
// the user or root can change; the loader's search (LD_LIBRARY_PATH, a run
// path, the current folder) plays no part.

namespace vantorel {

/// The folders to look in for the module, first choice first: the
/// program's own, then the one it was built in and the one it is installed
/// to (for a copy of the program in a folder of its own data).
std::vector<std::string> windowModuleFolders(const std::string& programDir);

/// Empty when `folder` is a real folder owned by this user or root that no
/// one else may write to; otherwise why code there is not run.
std::string untrustedFolderReason(const std::string& folder);

/// Empty when `file` is a whole ELF shared object of this machine's kind,
/// owned by this user or root and writable by no one else: every part the
/// loader maps lies inside the file, so a cut file is refused here rather
/// than ending the program with SIGBUS. Otherwise what is wrong with it.
std::string unusableModuleReason(const std::string& file);

} // namespace vantorel
