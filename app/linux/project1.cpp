// Vantorel: the program's entry, a launcher without Qt. A start in a folder
// whose program already runs hands over to it through the session bus and
// ends within milliseconds, having loaded no window code; otherwise the
// window program is loaded from its module and runs here (windowmodule.cpp).
// "vantorel --import [SOURCE...]" brings bookmarks into the link files and
// ends, without a window or a display.

#include "app/linux/instancebus.h"
#include "app/linux/moduleloader.h"
#include "app/linux/programfolder.h"
#include "app/linux/windowentry.h"
#include "bookmarks/bookmarkimport.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <systemd/sd-bus.h>
#include <vector>

namespace {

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
    const std::string programDir = vantorel::programFolder(argc > 0 ? argv[0] : nullptr);
    // An import touches neither the display nor a running program: it only
    // writes link files, which the running program reads at its next search.
    if (argc > 1 && std::strcmp(argv[1], "--import") == 0)
        return importBookmarks(argc, argv, programDir);
    vantorel::Claim claim = vantorel::claimFolder(programDir, vantorel::startTokens());
    if (!claim.problem.empty())
        std::fprintf(stderr, "vantorel: %s\n", claim.problem.c_str());
    switch (claim.kind) {
    case vantorel::Claim::Kind::HandedOver:
        return 0;
    case vantorel::Claim::Kind::NotAnswering:
    case vantorel::Claim::Kind::NameHeld:
        return 1;
    case vantorel::Claim::Kind::Owner:
    case vantorel::Claim::Kind::NoBus:
        break;
    }
    const VantorelWindowEntry* entry = vantorel::loadWindowEntry(programDir);
    if (!entry) {
        sd_bus_flush_close_unref(claim.bus);
        return 1;
    }
    const VantorelWindowStart start{
        .version = vantorel::kWindowEntryVersion,
        .size = sizeof(VantorelWindowStart),
        .argc = argc,
        .argv = argv,
        .programDir = programDir.c_str(),
        .bus = claim.bus,
        .busName = claim.busName.c_str(),
    };
    return entry->run(&start);
}
