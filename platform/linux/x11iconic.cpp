/*
 * Asks the X server for a window's WM_STATE and compares the state in it with IconicState. Two
 * round trips are made, one for the atom and one for the property, and each reply is freed by
 * hand.
 */
#include "x11iconic.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace vantorel::platform {

namespace {

constexpr std::uint32_t kIconicState = 3; // ICCCM's IconicState

} // namespace

bool iconicWhereX11(const QWidget& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || !window.windowHandle())
        return true;
    static const char kName[] = "WM_STATE";
    // The 1 means only if it exists, so the lookup creates no atom and can come back as
    // XCB_ATOM_NONE.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(sizeof kName - 1), kName),
        nullptr);
    // No reply at all is treated like a window outside X11.
    if (!atom)
        return true;
    const xcb_atom_t wmState = atom->atom;
    std::free(atom);
    if (wmState == XCB_ATOM_NONE)
        return false; // no window manager has ever set it
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, static_cast<xcb_window_t>(window.winId()), wmState, wmState,
                         0, 1),
        nullptr);
    bool iconic = false;
    // A failed request, or a window without the property (format 0), leaves the answer at false.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4) {
        std::uint32_t state = 0;
        std::memcpy(&state, xcb_get_property_value(reply), sizeof state);
        iconic = state == kIconicState;
    }
    std::free(reply);
    return iconic;
}

} // namespace vantorel::platform
