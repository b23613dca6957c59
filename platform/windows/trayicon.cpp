#include "native.h"
#include "platform/backend/shellandtray.h"
#include "trayicons.h"

#include <map>
#include <utility>

namespace vantorel::platform {

namespace {

using IconKey = std::pair<HWND, std::uint32_t>;

/// The icons added and not deleted, as they were added.
std::map<IconKey, NotifyIconData>& addedIcons() {
    static std::map<IconKey, NotifyIconData> icons;
    return icons;
}

/// The record as the shell of this system takes it. The 64-bit shell has
/// its own layout of the earliest record, with 64-bit handles and a UTF-16
/// tip (NOTIFYICONDATAW_V1_SIZE, 168 bytes): the same fields with the same
/// values.
bool callShell(std::uint32_t message, const NotifyIconData& data) {
    NOTIFYICONDATAW record{};
    record.cbSize = NOTIFYICONDATAW_V1_SIZE;
    record.hWnd = nativeWindow(data.hWnd());
    record.uID = data.uID();
    record.uFlags = data.uFlags();
    record.uCallbackMessage = data.uCallbackMessage();
    record.hIcon = nativeIcon(data.hIcon());
    const std::wstring tip = wideFromCp936(data.szTip());
    tip.copy(record.szTip, std::size(record.szTip) - 1);
    return ::Shell_NotifyIconW(message, &record) != FALSE;
}

} // namespace

bool backend::addTrayIcon(const NotifyIconData& data) {
    const IconKey key{data.hWnd(), data.uID()};
    if (addedIcons().count(key) || !callShell(NIM_ADD, data))
        return false;
    addedIcons().insert_or_assign(key, data);
    return true;
}

bool backend::deleteTrayIcon(const NotifyIconData& data) {
    addedIcons().erase(IconKey{data.hWnd(), data.uID()});
    return callShell(NIM_DELETE, data);
}

UINT taskbarCreatedMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

void addTrayIconsAgain(HWND window) {
    for (const auto& [key, data] : addedIcons())
        if (key.first == window)
            callShell(NIM_ADD, data);
}

} // namespace vantorel::platform
