#pragma once

#include <memory>
#include <utility>

namespace vantorel::platform {

/// A later start of the program, as the running program receives it: what
/// the window system gave that start for bringing a window forward. The
/// backend that took the start fills it, and reads it again when a window
/// comes forward for it (activation.h); the window code only passes it on.
/// A start that brought nothing is the empty one, LaterStart().
class LaterStart {
public:
    /// What a backend keeps of a start; each backend defines its own.
    struct Data;

    LaterStart() = default;
    explicit LaterStart(std::shared_ptr<const Data> data) : data_(std::move(data)) {}

    /// The backend's record of the start; nullptr for the empty one.
    const Data* data() const { return data_.get(); }

private:
    std::shared_ptr<const Data> data_;
};

// What a later start says when it ends without reaching the program running
// from its folder, and opens no window: on standard error on Linux, in an
// error box on Windows; the start then ends with status 1.

/// The folder's program holds its place but does not answer (frozen, or
/// stopped).
inline constexpr char kPeerNotAnswering[] =
    "the program running from this folder does not answer; not starting a second one";
/// The name through which starts find the folder's program is held by
/// another program.
inline constexpr char kInstanceNameHeld[] =
    "another program holds this folder's instance name; not starting a second one";

} // namespace vantorel::platform
