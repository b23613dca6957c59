#pragma once

#include <optional>
#include <string>

namespace vantorel::platform {

/// Where the socket and the lock of one program folder live for this user.
struct InstancePlace {
    std::string folder;     ///< a folder that only this user owns and can enter
    std::string socketPath; ///< the running program's listening socket
    std::string lockPath;   ///< locked by the running program for its lifetime
};

/// The place for a program folder, or why there is none.
struct PlaceLookup {
    std::optional<InstancePlace> place;
    std::string problem; ///< set when there is no place, for the user to read
};

/// The place for `programDir` (links followed): in the user's runtime
/// folder; where that is unset, open to others or too long a path for a
/// socket, in a folder of the user's own under the temporary folder (made
/// with mode 0700, its owner checked), and under the user's cache folder
/// when another user holds that name. A runtime folder that exists but
/// cannot be written gives no place.
PlaceLookup findInstancePlace(const std::string& programDir);

/// Makes `folder` if it is missing (mode 0700) and checks that it is a real
/// folder owned by this user that no one else may enter; tightens its mode
/// when it is this user's own but open to others.
bool makeOwnFolder(const std::string& folder);

/// Takes the name `path` in a folder of this user's own back from whatever
/// stands there (a file, a link, a folder with its contents): removed, or
/// where that is not allowed (a folder of root's), renamed aside. False when
/// the name is still taken.
bool clearName(const std::string& path);

/// True when `path` is a socket file owned by this user (links not followed).
bool isOwnSocketFile(const std::string& path);

/// True when the process at the other end of the connected socket `fd` runs
/// as this user.
bool peerIsThisUser(int fd);

/// The real folder of the running program file, without a trailing
/// delimiter; `argv0` serves where /proc is not mounted.
std::string programFolder(const char* argv0);

} // namespace vantorel::platform
