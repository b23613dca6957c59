#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <systemd/sd-bus.h>

// One running program per program folder and user, kept by the user's
// session bus: the program owns a name made from its folder, the bus daemon
// gives the name to one connection at a time and takes it back when that
// connection goes, and a later start calls the owner's
// org.freedesktop.Application.Activate. Nothing of it is on disk. Plain
// sd-bus without Qt, so that the launcher decides before it loads any
// window code; the window module serves on the same connection.

namespace vantorel {

/// The longest activation token passed on; longer ones are dropped.
inline constexpr std::size_t kMaxTokenSize = 255;

/// True when `token` may be passed on: at most kMaxTokenSize bytes, each a
/// printable ASCII character other than the space.
bool isValidToken(std::string_view token);

/// The tokens the desktop gave this start, each empty when unset or not a
/// valid token; passed on in Activate's platform_data.
struct StartTokens {
    std::string activationToken; ///< XDG_ACTIVATION_TOKEN, "activation-token" (Wayland)
    std::string startupId;       ///< DESKTOP_STARTUP_ID, "desktop-startup-id" (X11)
};
StartTokens startTokens();

/// The bus name of the program of `folder`: a fixed prefix and the folder's
/// device and inode numbers, so that every path to one folder (links, bind
/// mounts) names one program. Empty when the folder cannot be read.
std::string busNameOf(const std::string& folder);

/// The object path at which the owner of `busName` serves
/// org.freedesktop.Application: the name with '.' made '/'.
std::string objectPathOf(const std::string& busName);

/// What a start came to on the bus.
struct Claim {
    enum class Kind {
        Owner,        ///< this start owns the name: it is the program (bus is set)
        HandedOver,   ///< the owner shows its window: end
        NotAnswering, ///< the owner does not answer in time: end with status 1
        NameHeld,     ///< the name is held by what is not this user's program: end
        NoBus,        ///< no session bus: run alone
    };
    Kind kind = Kind::NoBus;
    sd_bus* bus = nullptr; ///< for Owner: the connection that owns the name
    std::string busName;
    std::string problem; ///< why the start does not run as usual, for the user
};

/// Asks the owner of the name for `folder` to show its window, passing
/// `tokens`, or takes the name. Waits a few seconds at most.
Claim claimFolder(const std::string& folder, const StartTokens& tokens);

/// Serves Activate on a connection that owns a program's name: calls
/// `onActivate` with the caller's token (its activation-token, else its
/// desktop-startup-id, when valid; else empty) for every call from a
/// process of this user, and refuses everything else. Takes the
/// connection; the caller runs its events (process()). When Activate
/// cannot be served there, it closes the connection at once, letting the
/// name go, so that later starts run alone rather than being refused.
class InstanceServer {
public:
    using Activate = std::function<void(const std::string& token)>;
    InstanceServer(sd_bus* bus, const std::string& busName, Activate onActivate);
    ~InstanceServer();
    InstanceServer(const InstanceServer&) = delete;
    InstanceServer& operator=(const InstanceServer&) = delete;

    sd_bus* bus() const { return bus_; }
    /// Empty while later starts reach this program; else why they cannot,
    /// for the user (the connection is closed then).
    const std::string& problem() const { return problem_; }
    /// Handles what has arrived, at most `limit` messages: 1 when more may
    /// be waiting, 0 when none is, -1 when the connection broke (the
    /// program then runs on where later starts cannot find it).
    int process(int limit);

private:
    static int onActivateCall(sd_bus_message* message, void* self, sd_bus_error*);

    sd_bus* bus_;
    sd_bus_slot* slot_ = nullptr;
    Activate onActivate_;
    std::string problem_;
};

} // namespace vantorel
