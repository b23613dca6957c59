#include "platform/handles.h"

#include "iconhandles.h"
#include "platform/backend/shellandtray.h"

#include <map>

namespace vantorel::platform {

namespace {

constexpr HWND kApplicationHandle = 0x10;

std::map<HICON, QIcon>& icons() {
    static std::map<HICON, QIcon> table;
    return table;
}

// Handles are small even numbers, as the window system hands them out;
// 0 stays "none" and the application's handle is never given to a form.
std::uint32_t nextHandle() {
    static std::uint32_t last = kApplicationHandle;
    last += 2;
    return last;
}

} // namespace

HWND backend::newWindowHandle(TForm&) {
    return nextHandle();
}

HWND applicationHandle() {
    return kApplicationHandle;
}

HICON registerIcon(const QIcon& icon) {
    const HICON handle = nextHandle();
    icons()[handle] = icon;
    return handle;
}

QIcon iconFromHandle(HICON handle) {
    const auto found = icons().find(handle);
    return found == icons().end() ? QIcon() : found->second;
}

} // namespace vantorel::platform
