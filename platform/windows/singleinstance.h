#pragma once

#include "platform/laterstart.h"
#include "platform/winapi.h"

#include <functional>
#include <string>

namespace vantorel::platform {

/// One program per folder.
///
/// The first start from a folder creates a small named shared memory,
/// named after the folder, for the life of its program, and writes into it
/// its process id and a message-only window of its own that takes later
/// starts' requests. Creating the named object is the claim: of two starts,
/// one creates it and the other finds it. A later start reads the record,
/// asks the recorded window only when that window belongs to the recorded
/// process, lets that process take the foreground (AllowSetForegroundWindow)
/// and asks it to come forward with showRequestMessage(), waiting for its
/// answer. No other window is ever asked: a window found by a name or a mark
/// could belong to any program, and a mutex cannot tell who holds it, while
/// the shared memory's record is written by its creator, the claimant. The
/// object lives in the session's namespace with the default security of the
/// user's token (the user and the system alone may open it), so each user's
/// starts meet their own program only.
class SingleInstance {
public:
    /// What a start came to.
    enum class Start {
        First,        ///< the first of its folder: its program runs
        HandedOver,   ///< the running program came forward: this start ends
        NotAnswering, ///< the running program did not answer in time (frozen)
        NameHeld,     ///< the folder's name is held by something that is not
                      ///< this program's first start
    };

    /// Decides for a start from `folder` (canonicalProgramFolder()); a later
    /// start hands over here, waiting a few seconds at most.
    explicit SingleInstance(const std::wstring& folder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Start start() const { return start_; }
    bool isFirst() const { return start_ == Start::First; }

    /// For the first start: runs `bringForward` with the later start
    /// whenever one asks, in place of what was given before. Requests are
    /// answered from whatever message loop runs: the event loop, or a modal
    /// box's.
    void serve(std::function<void(const LaterStart&)> bringForward);

private:
    static ::LRESULT CALLBACK receive(::HWND window, UINT message, ::WPARAM wParam,
                                      ::LPARAM lParam);

    Start start_ = Start::NameHeld;
    HANDLE record_ = nullptr;   // the named shared memory, the first start's alone
    ::HWND receiver_ = nullptr; // the first start's message-only window
    std::function<void(const LaterStart&)> bringForward_;
};

/// The name of a folder's shared memory: "Local\Vantorel-" and the SHA-256
/// of the folder's UTF-16 text in hex.
std::wstring instanceName(const std::wstring& folder);

/// The message a later start sends to the first start's window, and the
/// answer that window gives once it has brought the program forward.
UINT showRequestMessage();
inline constexpr ::LRESULT kShownAnswer = 0x53484F57; // "SHOW"

} // namespace vantorel::platform
