#pragma once

#include "platform/winapi.h"

#include <functional>
#include <string>

namespace vantorel::platform {

class TForm;

/// One program per folder.
///
/// The first start from a folder holds a named mutex, named after the
/// folder, for the life of its program, and marks its main window with the
/// same name. A later start from that folder finds the marked window, lets
/// its program take the foreground (AllowSetForegroundWindow) and asks it to
/// come forward with showRequestMessage(); then it ends. Mutexes and window
/// properties belong to the user's session, so each user's starts meet
/// their own program only.
class SingleInstance {
public:
    /// Decides for a start from `folder` (canonicalProgramFolder()); a later
    /// start hands over here, waiting for the first one's window while that
    /// program is still starting.
    explicit SingleInstance(const std::wstring& folder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    /// True for the first start, whose program runs; false for a later
    /// one, which has handed over (or found the first one not answering)
    /// and ends.
    bool isFirst() const { return mutex_ != nullptr; }

    /// Marks `form` as the folder's window, so that later starts find it,
    /// and runs `bringToFront` whenever one asks.
    void serve(TForm& form, std::function<void()> bringToFront);
    /// Takes the mark off the window, which must still be there; later
    /// starts then wait for a new one. Call before the window goes.
    void withdraw();

private:
    std::wstring name_;
    HANDLE mutex_ = nullptr;
    ::HWND served_ = nullptr;
};

/// The name of a folder's mutex and window mark: "Local\Vantorel-" and the
/// SHA-256 of the folder's UTF-16 text in hex.
std::wstring instanceName(const std::wstring& folder);

/// The message a later start sends to the folder's window.
UINT showRequestMessage();

} // namespace vantorel::platform
