/*
 * Routes tray icon requests to a replacement handler or to the backend, and keeps the records of
 * icons the backend accepted. That map, keyed by window and uID, decides whether an add or delete
 * reaches the backend, and addedTrayIcons reads it. While a handler is set, Shell_NotifyIconA
 * itself leaves the map alone.
 */
#include "trayicon.h"

#include "backend/shellandtray.h"

#include <map>
#include <utility>

namespace vantorel::platform {

namespace {

NotifyIconHandler& replacement() {
    static NotifyIconHandler handler;
    return handler;
}

using IconKey = std::pair<HWND, std::uint32_t>;

/// The icons added and not deleted, as they were added.
std::map<IconKey, NotifyIconData>& addedIcons() {
    static std::map<IconKey, NotifyIconData> icons;
    return icons;
}

bool addIcon(const NotifyIconData& data) {
    const IconKey key{data.hWnd(), data.uID()};
    // A duplicate key stops before the backend is asked, and an icon the backend refuses is not
    // recorded.
    if (addedIcons().count(key) || !backend::addTrayIcon(data))
        return false;
    addedIcons().insert_or_assign(key, data);
    return true;
}

bool deleteIcon(const NotifyIconData& data) {
    // The record goes first, so the icon counts as deleted even when the backend then returns
    // false.
    if (addedIcons().erase(IconKey{data.hWnd(), data.uID()}) == 0)
        return false;
    return backend::deleteTrayIcon(data);
}

} // namespace

bool Shell_NotifyIconA(std::uint32_t message, const NotifyIconData& data) {
    if (replacement())
        return replacement()(message, data);
    if (data.cbSize() != NotifyIconData::kSize)
        return false;
    switch (message) {
    case NIM_ADD:
        return addIcon(data);
    case NIM_DELETE:
        return deleteIcon(data);
    default:
        return false;
    }
}

NotifyIconHandler setNotifyIconHandler(NotifyIconHandler handler) {
    return std::exchange(replacement(), std::move(handler));
}

std::vector<NotifyIconData> addedTrayIcons(HWND window) {
    std::vector<NotifyIconData> icons;
    for (const auto& [key, data] : addedIcons())
        if (key.first == window)
            icons.push_back(data);
    return icons;
}

} // namespace vantorel::platform
