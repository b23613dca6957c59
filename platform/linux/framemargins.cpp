#include "framemargins.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace vantorel::platform {

QMargins frameMarginsOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

int visibleOuterWidth(const QRect& client, const QMargins& frame, const QRect& screen) {
    const int left = std::clamp(client.left() - screen.left(), 0, std::max(frame.left(), 0));
    const int right = std::clamp(screen.right() - client.right(), 0, std::max(frame.right(), 0));
    return client.width() + left + right;
}

int visibleOuterWidth(const QWidget& window) {
    // A window of normal size may lie partly off screen, moved there by the
    // user; its frame is whole all the same.
    if (!(window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) || !window.screen())
        return window.frameGeometry().width();
    return visibleOuterWidth(window.geometry(), frameMarginsOf(window),
                             window.screen()->geometry());
}

} // namespace vantorel::platform
