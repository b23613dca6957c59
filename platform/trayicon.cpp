#include "trayicon.h"

#include "backend/shellandtray.h"

#include <utility>

namespace vantorel::platform {

namespace {

NotifyIconHandler& replacement() {
    static NotifyIconHandler handler;
    return handler;
}

} // namespace

bool Shell_NotifyIconA(std::uint32_t message, const NotifyIconData& data) {
    if (replacement())
        return replacement()(message, data);
    if (data.cbSize() != NotifyIconData::kSize)
        return false;
    switch (message) {
    case NIM_ADD:
        return backend::addTrayIcon(data);
    case NIM_DELETE:
        return backend::deleteTrayIcon(data);
    default:
        return false;
    }
}

NotifyIconHandler setNotifyIconHandler(NotifyIconHandler handler) {
    return std::exchange(replacement(), std::move(handler));
}

} // namespace vantorel::platform
