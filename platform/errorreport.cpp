/*
 * Catches a std::exception that escapes a handler and shows it; other thrown types pass on to the
 * caller.
 */
#include "errorreport.h"

namespace vantorel::platform {

void RunHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowException(error);
    }
}

} // namespace vantorel::platform
