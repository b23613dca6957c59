#pragma once

#include "instanceplace.h"
#include "uniquefd.h"

#include <chrono>
#include <string>
#include <string_view>

namespace vantorel::platform {

/// The bytes of the one request a later start sends: this line, then the
/// starting process's activation token (possibly empty) and a line end.
inline constexpr std::string_view kShowRequest = "vantorel: show window\n";
/// The running program's answer once it has shown its window.
inline constexpr std::string_view kShownAnswer = "shown\n";
/// The longest activation token passed on; longer ones are dropped.
inline constexpr std::size_t kMaxTokenSize = 255;

/// True when `token` may be passed on: at most kMaxTokenSize bytes, each a
/// printable ASCII character other than the space.
bool isValidToken(std::string_view token);

/// The activation token the desktop gave this start: XDG_ACTIVATION_TOKEN
/// when set, else DESKTOP_STARTUP_ID; empty when neither is set or the one
/// set is not a valid token.
std::string activationToken();

/// What asking the program at a socket for its window came to.
enum class Summon {
    Nobody,   ///< no socket, nothing listening, or one of another user
    Busy,     ///< its queue of connections is full
    Silent,   ///< connected, but no answer in time
    Answered, ///< it shows its window
};

/// Asks the program listening at `socketPath` to show its window, passing
/// `token`; waits at most `answerWait` for the answer.
Summon summon(const std::string& socketPath, std::string_view token,
              std::chrono::milliseconds answerWait);

/// Listens at `socketPath`, open to this user alone, after removing whatever
/// file is there; invalid on failure.
UniqueFd listenAt(const std::string& socketPath);

/// A try for the lock of a program folder.
struct LockAttempt {
    UniqueFd fd;       ///< valid when the lock is now this process's
    bool held = false; ///< another process holds it
};

/// Opens the lock file at `lockPath` (made when missing) and takes its lock
/// without waiting. A lock file of another user is removed and made anew.
LockAttempt takeLock(const std::string& lockPath);

/// What a start does, decided before any window code runs.
struct StartDecision {
    enum class Kind {
        RunAlone,        ///< no place for a socket: run without single instance
        Serve,           ///< the first program of its folder: listen for later starts
        HandedOver,      ///< the running program shows its window: end
        PeerNotAnswering ///< the running program holds its lock but does not answer: end
    };
    Kind kind = Kind::RunAlone;
    InstancePlace place; ///< for Serve
    UniqueFd lock;       ///< for Serve: held for the program's lifetime
    UniqueFd listener;   ///< for Serve
};

/// Hands over to the program of `programDir` running for this user, passing
/// `token`, or claims the folder's lock and socket. Waits a few seconds at
/// most; says on standard error why a start does not run as usual.
StartDecision decideStart(const std::string& programDir, std::string_view token);

} // namespace vantorel::platform
