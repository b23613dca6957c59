#pragma once

// What a later start says when it ends without reaching the program running
// from its folder, and opens no window: on standard error on Linux, in an
// error box on Windows; the start then ends with status 1.

namespace vantorel::platform {

/// The folder's program holds its place but does not answer (frozen, or
/// stopped).
inline constexpr char kPeerNotAnswering[] =
    "the program running from this folder does not answer; not starting a second one";
/// The name through which starts find the folder's program is held by
/// another program.
inline constexpr char kInstanceNameHeld[] =
    "another program holds this folder's instance name; not starting a second one";

} // namespace vantorel::platform
