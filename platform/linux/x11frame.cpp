/*
 * Reads a window's place and frame widths straight from the X server and sends it configure
 * requests, over the connection Qt already holds. Each query waits for its reply, and replies are
 * freed through ReplyPtr. Without an X11 connection or a native window both entry points end
 * early.
 */
#include "x11frame.h"

#include "x11atom.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace vantorel::platform {

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

/// The widths the window manager gives the frame of `window`
/// (_NET_FRAME_EXTENTS: left, right, top, bottom); none without a frame.
QMargins frameExtents(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_atom_t atom = internAtom(connection, "_NET_FRAME_EXTENTS");
    if (atom == XCB_ATOM_NONE)
        return {};
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atom, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    std::array<std::uint32_t, 4> widths{};
    // Four 32-bit values make 16 bytes; a property that is not set comes back with format 0 and so
    // counts as no frame.
    if (!reply || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != int(sizeof widths))
        return {};
    std::memcpy(widths.data(), xcb_get_property_value(reply.get()), sizeof widths);
    // The property's order differs from that of QMargins (left, top, right, bottom): 4, 5, 30, 6
    // becomes QMargins(4, 30, 5, 6).
    return {int(widths[0]), int(widths[2]), int(widths[1]), int(widths[3])};
}

xcb_connection_t* x11Connection(const QWidget& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Checking windowHandle() here keeps the callers from reaching winId(), which would create a
    // native window.
    return x11 && window.windowHandle() ? x11->connection() : nullptr;
}

} // namespace

std::optional<X11Frame> x11FrameOf(const QWidget& window) {
    xcb_connection_t* connection = x11Connection(window);
    if (!connection)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    if (!geometry)
        return std::nullopt;
    // The geometry's own x and y are relative to the parent, which can be the window manager's
    // frame, so the window's origin is translated to the root instead.
    const ReplyPtr<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, id, geometry->root, 0, 0), nullptr));
    if (!place)
        return std::nullopt;
    const QMargins extents = frameExtents(connection, id);
    const QRect own(place->dst_x, place->dst_y, geometry->width, geometry->height);
    // An own area at (104, 130) of 800x600 with margins 4, 30, 5, 6 gives an outer one at (100,
    // 100) of 809x636.
    return X11Frame{own.marginsAdded(extents), extents};
}

void configureX11(const QWidget& window, const QRect& own) {
    xcb_connection_t* connection = x11Connection(window);
    if (!connection)
        return;
    // The values must stand in the order of the mask bits: x, y, width, height. A negative
    // position keeps its bits, so -10 goes out as 0xFFFFFFF6; a size of 0 is raised to 1, since X
    // rejects it.
    const std::array<std::uint32_t, 4> values{
        static_cast<std::uint32_t>(own.x()), static_cast<std::uint32_t>(own.y()),
        static_cast<std::uint32_t>(std::max(own.width(), 1)),
        static_cast<std::uint32_t>(std::max(own.height(), 1))};
    xcb_configure_window(connection, static_cast<xcb_window_t>(window.winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values.data());
    // XCB buffers requests, so without this the configure request could stay unsent.
    xcb_flush(connection);
}

} // namespace vantorel::platform
