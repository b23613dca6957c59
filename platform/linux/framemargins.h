#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace vantorel::platform {

/// The widths of the frame the window manager draws around the top-level
/// `window`: zero until it is known.
QMargins frameMarginsOf(const QWidget& window);

/// The outer width of a maximized window as the user sees it: its own area
/// `client` and its `frame`, of which each side counts only as far as it
/// lies on `screen`. Some window managers give a maximized window a frame
/// that reaches past the screen's edges, its invisible shadow.
int visibleOuterWidth(const QRect& client, const QMargins& frame, const QRect& screen);

/// The outer width of the top-level `window`, frame included: for a
/// maximized or full-screen one as far as it lies on its screen.
int visibleOuterWidth(const QWidget& window);

} // namespace vantorel::platform
