#pragma once

#include <QMargins>
#include <QRect>
#include <optional>

class QWidget;

namespace vantorel::platform {

/// A top-level window's frame as the X server holds it now, in device
/// pixels: the whole window with the window manager's frame (`outer`) and
/// the frame's widths (`extents`, _NET_FRAME_EXTENTS).
struct X11Frame {
    QRect outer;
    QMargins extents;
};

/// The frame of the top-level `window`, read from the X server; nullopt
/// where the window is no X11 window. Qt learns of a new frame only with
/// the next move or resize of the window itself, and until then tells the
/// widths of the frame the window had before, the maximized one's just
/// after a restore.
std::optional<X11Frame> x11FrameOf(const QWidget& window);

/// Asks for the top-level `window`'s own area at `own` (device pixels) with
/// a configure request, whatever Qt last heard of its place: Qt drops a
/// request for the place it believes the window has.
void configureX11(const QWidget& window, const QRect& own);

} // namespace vantorel::platform
