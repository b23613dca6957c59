#include "platform/trayicon.h"
#include "native.h"
#include "platform/backend/shellandtray.h"
#include "trayicons.h"

namespace vantorel::platform {

namespace {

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
    return callShell(NIM_ADD, data);
}

bool backend::deleteTrayIcon(const NotifyIconData& data) {
    return callShell(NIM_DELETE, data);
}

UINT taskbarCreatedMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

void addTrayIconsAgain(HWND window) {
    for (const NotifyIconData& data : addedTrayIcons(window))
        callShell(NIM_ADD, data);
}

} // namespace vantorel::platform
