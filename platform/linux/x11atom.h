#pragma once

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <xcb/xcb.h>

// Header-only: one call over XCB, for any program that talks to the X
// server itself, without linking the platform library.
namespace vantorel::platform {

/// The atom named `name`, made on the server if it is new; XCB_ATOM_NONE
/// when the server gives no answer.
inline xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

} // namespace vantorel::platform
