// A window module of another build, for the launcher's version check: with
// OTHER_VERSION it exports an entry of a later version; without, the entry
// of the builds that passed C++ types across and had no version at all.

#include "app/linux/windowentry.h"

#include <cstdlib>

namespace {

int neverRun(const VantorelWindowStart*) {
    std::abort();
}

} // namespace

#ifdef OTHER_VERSION
extern "C" __attribute__((visibility("default")))
const VantorelWindowEntry vantorelWindowEntry{vantorel::kWindowEntryVersion + 1, neverRun};
#else
extern "C" __attribute__((visibility("default"))) int vantorelRunWindowProgram() {
    return neverRun(nullptr);
}
#endif
