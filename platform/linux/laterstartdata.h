#pragma once

#include "platform/laterstart.h"

#include <string>

namespace vantorel::platform {

/// What a later start brings on Linux.
struct LaterStart::Data {
    /// The launcher's token for the start, never empty: XDG_ACTIVATION_TOKEN
    /// on Wayland; on X11 the startup id (DESKTOP_STARTUP_ID), whose startup
    /// sequence ends when the program takes the start.
    std::string activationToken;
};

/// The later start that brought `activationToken`, empty for none.
inline LaterStart laterStartWithToken(std::string activationToken) {
    if (activationToken.empty())
        return LaterStart();
    return LaterStart(
        std::make_shared<const LaterStart::Data>(LaterStart::Data{std::move(activationToken)}));
}

/// The token that `start` brought; empty for none.
inline std::string activationTokenOf(const LaterStart& start) {
    return start.data() ? start.data()->activationToken : std::string();
}

} // namespace vantorel::platform
