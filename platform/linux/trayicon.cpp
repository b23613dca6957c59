#include "iconhandles.h"
#include "platform/backend/shellandtray.h"
#include "platform/handles.h"
#include "qtconversions.h"
#include "tformimpl.h"

#include <QPointer>
#include <QSystemTrayIcon>
#include <map>
#include <string>
#include <utility>

namespace vantorel::platform {

namespace {

using IconKey = std::pair<HWND, std::uint32_t>;

std::map<IconKey, QPointer<QSystemTrayIcon>>& trayIcons() {
    static std::map<IconKey, QPointer<QSystemTrayIcon>> icons;
    return icons;
}

/// The mouse message that a tray icon activation stands for.
LPARAM mouseMessageFor(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return WM_LBUTTONDOWN;
    case QSystemTrayIcon::DoubleClick:
        return WM_LBUTTONDBLCLK;
    case QSystemTrayIcon::Context:
        return WM_RBUTTONDOWN;
    case QSystemTrayIcon::MiddleClick:
        return WM_MBUTTONDOWN;
    default:
        return WM_MOUSEMOVE;
    }
}

} // namespace

bool backend::addTrayIcon(const NotifyIconData& data) {
    TForm* owner = windowFromHandle(data.hWnd());
    const IconKey key{data.hWnd(), data.uID()};
    if (!owner || trayIcons().count(key) || !QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    auto* icon = new QSystemTrayIcon(&owner->impl());
    if (data.uFlags() & NIF_ICON)
        icon->setIcon(iconFromHandle(data.hIcon()));
    if (data.uFlags() & NIF_TIP)
        icon->setToolTip(fromCp936(data.szTip()));
    if (data.uFlags() & NIF_MESSAGE) {
        const HWND window = data.hWnd();
        const std::uint32_t callback = data.uCallbackMessage();
        const WPARAM id = data.uID();
        QObject::connect(icon, &QSystemTrayIcon::activated, icon,
                         [window, callback, id](QSystemTrayIcon::ActivationReason reason) {
                             PostMessageA(window, callback, id, mouseMessageFor(reason));
                         });
    }
    icon->show();
    trayIcons()[key] = icon;
    return true;
}

bool backend::deleteTrayIcon(const NotifyIconData& data) {
    const auto found = trayIcons().find({data.hWnd(), data.uID()});
    if (found == trayIcons().end())
        return false;
    if (QSystemTrayIcon* icon = found->second) {
        icon->hide();
        icon->deleteLater(); // it may be the sender of the message being handled
    }
    trayIcons().erase(found);
    return true;
}

} // namespace vantorel::platform
