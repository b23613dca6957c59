#include "iconhandles.h"
#include "platform/backend/shellandtray.h"
#include "platform/handles.h"
#include "qtconversions.h"
#include "tformimpl.h"

#include <QSystemTrayIcon>

namespace vantorel::platform {

namespace {

/// The name by which a form's widget finds the tray icon `id` among its children.
QString iconName(std::uint32_t id) {
    return QStringLiteral("trayIcon%1").arg(id);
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
    if (!owner || !QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    // The form's widget owns the icon, which goes with its window.
    auto* icon = new QSystemTrayIcon(&owner->impl());
    icon->setObjectName(iconName(data.uID()));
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
    return true;
}

bool backend::deleteTrayIcon(const NotifyIconData& data) {
    // An icon whose window has gone went with it.
    TForm* owner = windowFromHandle(data.hWnd());
    auto* icon = owner ? owner->impl().findChild<QSystemTrayIcon*>(iconName(data.uID()),
                                                                   Qt::FindDirectChildrenOnly)
                       : nullptr;
    if (icon) {
        icon->hide();
        // Unnamed, so that an icon added again before this one is gone is the one found.
        icon->setObjectName(QString());
        icon->deleteLater(); // it may be the sender of the message being handled
    }
    return true;
}

} // namespace vantorel::platform
