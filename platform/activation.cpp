#include "activation.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace vantorel::platform {

namespace {

// How long the window system has to activate the window before it is shown
// anew. A request goes to the compositor and back; on a loaded machine that
// takes a few hundred milliseconds at worst.
constexpr int kActivationWaitMs = 1000;

} // namespace

bool onWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void activateForLaterStart(QWidget& window, const QByteArray& activationToken) {
    // Qt's Wayland platform activates a window with the token it finds in
    // XDG_ACTIVATION_TOKEN, once, and clears it; without one it asks the
    // compositor for a token of its own, which compositors may refuse.
    if (onWayland() && !activationToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", activationToken);
    window.raise();
    window.activateWindow();
    QTimer::singleShot(kActivationWaitMs, &window, [target = QPointer<QWidget>(&window)] {
        if (!target || target->isHidden() ||
            (target->windowHandle() && target->windowHandle()->isActive()))
            return;
        // Shown anew, the window comes back in the size state it had.
        target->hide();
        target->show();
        target->activateWindow();
    });
}

} // namespace vantorel::platform
