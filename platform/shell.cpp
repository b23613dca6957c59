/*
 * Passes each ShellExecuteA call to the replacement handler if one is set, otherwise to the
 * backend.
 */
#include "shell.h"

#include "backend/shellandtray.h"

#include <utility>

namespace vantorel::platform {

namespace {

ShellExecuteHandler& replacement() {
    static ShellExecuteHandler handler;
    return handler;
}

// A std::string cannot be built from null, so the replacement sees an empty string; the backend
// gets the pointers unchanged.
std::string text(const char* value) {
    return value ? value : "";
}

} // namespace

std::intptr_t ShellExecuteA(HWND owner, const char* operation, const char* file,
                            const char* parameters, const char* directory, int showCommand) {
    if (replacement())
        return replacement()(
            {owner, text(operation), text(file), text(parameters), text(directory), showCommand});
    return backend::shellExecute(owner, operation, file, parameters, directory, showCommand);
}

ShellExecuteHandler setShellExecuteHandler(ShellExecuteHandler handler) {
    return std::exchange(replacement(), std::move(handler));
}

std::string AddressToOpen(const std::string& address) {
    return address.rfind("www.", 0) == 0 ? "http://" + address : address;
}

} // namespace vantorel::platform
