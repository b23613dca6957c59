#pragma once

#include "tcolor.h"
#include "tfont.h"
#include "trect.h"
#include "winapi.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel::platform {

class TControl;

/// A top-level window that takes window messages by number.
///
/// Controls (TEdit, TLabel, ...) are created for the form and placed on its
/// client area at client coordinates; the client area scrolls when they
/// reach past the visible part. A minimize made by the window manager
/// arrives as a WM_SYSCOMMAND SC_MINIMIZE message, as the minimize button's
/// command would; a minimize that the program itself asks for through
/// DefWindowProcA does not. A window restored from maximized to its normal
/// size is moved and shrunk as far as needed to lie wholly, frame included,
/// inside the screen's available area. Texts are code page 936.
class TForm {
public:
    TForm();
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    /// The window's handle, the same for its whole life.
    HWND Handle() const { return handle_; }
    /// The handle of the window's icon, for the tray; 0 until setIcon.
    HICON IconHandle() const { return iconHandle_; }
    /// Gives the window the program's icon of this name ("vantorel").
    void setIcon(std::string_view name);

    void setName(std::string_view name);
    void setCaption(std::string_view caption);
    /// The font of the window and of controls that set none of their own.
    void setFont(const TFont& font);
    /// The colour the client area is filled with.
    void setColor(TColor color);
    /// Places the window's client area on the screen.
    void setBounds(const TRect& bounds);

    /// Handles a message sent to the window. The default passes it to DefWindowProcA.
    virtual void Dispatch(TMessage& message);

    void show();
    void showMaximized();
    void setVisible(bool visible);
    bool isHidden() const;
    bool isMinimized() const;
    /// Takes a minimized window back to the size state it had before.
    void restoreMinimized();
    /// Minimizes the window the ordinary way, not into the tray.
    void minimizeOrdinarily();

    /// The outer size the window was designed at. Where the window system
    /// keeps the work area to itself, the window takes it in its normal
    /// state, as far as the screen holds it: bounds fitted to the work area
    /// there cover the whole screen, and a window would come back from
    /// maximized as large as that. Applies at once to a window not yet shown.
    void setDesignedSize(int width, int height);

    /// Called when the window was closed; empty for none.
    std::function<void()> OnClose;
    /// Called with the paths (UTF-8) of the files dropped onto the window,
    /// anywhere on it, once the drop is over, so that the program the files
    /// came from is not kept waiting; empty for none, and the window then
    /// takes no files.
    std::function<void(const std::vector<std::string>& paths)> OnFilesDropped;

    /// The control that has the focus in this window, or would have it when
    /// the window is next active; nullptr when none has.
    TControl* focusedControl() const;
    /// Tab goes from `first` to `second`.
    void setTabOrder(TControl& first, TControl& second);

    /// Sizes the client area to hold every control; call after placing
    /// controls. The sizing is done when the event loop next turns, once for
    /// any number of calls, so that a list cleared and built again in one
    /// handler does not make the scroll bars come and go in between.
    void updateScrollRange();

    /// Scrolls the client area up or down, when needed, so that `control` is
    /// seen from top to bottom; the horizontal scroll position stays.
    void ensureVisibleVertically(const TControl& control);
    /// The same for `bounds` in client coordinates, where nothing may be yet.
    void ensureVisibleVertically(const TRect& bounds);
    /// Scrolls the client area back to its top; the horizontal position stays.
    void scrollClientToTop();

    /// Keeps the client area at least `height` pixels high, for content that
    /// is placed only as it comes into view; 0 for none.
    void reserveClientHeight(int height);

    /// The part of the client area that is seen, in client coordinates.
    TRect visibleClientRect() const;

    /// The backend's side of the form.
    class Impl;
    Impl& impl() const { return *impl_; }

protected:
    /// The window's size changed.
    virtual void Resize() {}
    /// The part of the client area that is seen moved or changed its size,
    /// or the client area itself was sized anew.
    virtual void ClientViewChanged() {}

private:
    friend class TControl;

    HWND handle_;
    HICON iconHandle_ = 0;
    std::vector<TControl*> controls_;
    std::unique_ptr<Impl> impl_;
};

/// Whether a window minimized the ordinary way (TForm::minimizeOrdinarily)
/// can always be brought back, by the program as by the user from the
/// desktop's taskbar. False where the window system gives a minimized window
/// back to nobody but the user, on desktops of which some have no taskbar.
bool canBringBackMinimized();

/// The outer width of the window, frame included: for a maximized or
/// full-screen one as far as it lies on its screen. Some window managers
/// give a maximized window a frame that reaches past the screen's edges,
/// its invisible shadow.
int visibleOuterWidth(const TForm& form);

/// The work area of the primary screen, where windows go: the screen
/// without the desktop's panels. Empty when there is no screen.
TRect primaryWorkArea();

/// Sends a message to the window of `handle` and returns its result; 0 for an unknown handle.
LRESULT SendMessageA(HWND handle, std::uint32_t message, WPARAM wParam, LPARAM lParam);

/// Queues a message for the window of `handle`, delivered from the event loop.
void PostMessageA(HWND handle, std::uint32_t message, WPARAM wParam, LPARAM lParam);

/// Carries out a message as the window system does for any window. For
/// WM_SYSCOMMAND the command is read with its four low bits masked: minimize,
/// maximize, restore, close, move and size; other messages do nothing.
LRESULT DefWindowProcA(HWND handle, std::uint32_t message, WPARAM wParam, LPARAM lParam);

} // namespace vantorel::platform
