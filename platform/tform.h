#pragma once

#include "winapi.h"

#include <QElapsedTimer>
#include <QMargins>
#include <QTimer>
#include <QWidget>

class QScrollArea;

namespace vantorel::platform {

/// A top-level window that takes window messages by number.
///
/// Controls are placed on clientArea() at client coordinates; the client
/// area scrolls when they reach past the visible part. A minimize made by
/// the window manager arrives as a WM_SYSCOMMAND SC_MINIMIZE message, as the
/// minimize button's command would; a minimize that the program itself asks
/// for through DefWindowProcA does not. A window restored from maximized to
/// its normal size is moved and shrunk as far as needed to lie wholly, frame
/// included, inside the screen's available area.
class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    /// The window's handle, the same for its whole life.
    HWND Handle() const { return handle_; }
    /// The handle of the window's icon, for the tray.
    HICON IconHandle() const { return iconHandle_; }
    void setIcon(const QIcon& icon);

    /// The widget that controls and labels are placed on.
    QWidget* clientArea() const { return client_; }

    /// Handles a message sent to the window. The default passes it to DefWindowProcA.
    virtual void Dispatch(TMessage& message);

    void setVisible(bool visible) override;

    /// Minimizes the window the ordinary way, not into the tray.
    void minimizeOrdinarily();

    /// The outer size the window takes in its normal state on Wayland, as far
    /// as the screen holds it: there the compositor keeps the work area to
    /// itself, and a window would otherwise come back from maximized as
    /// large as the whole screen. Applies at once to a window not yet shown.
    void setWaylandNormalSize(QSize size);

    /// Sizes the client area to hold every control; call after placing
    /// controls. The sizing is done when the event loop next turns, once for
    /// any number of calls, so that a list cleared and built again in one
    /// handler does not make the scroll bars come and go in between.
    void updateScrollRange();

    /// Scrolls the client area up or down, when needed, so that `control` is
    /// seen from top to bottom; the horizontal scroll position stays.
    void ensureVisibleVertically(const QWidget* control);
    /// The same for `bounds` in client coordinates, where nothing may be yet.
    void ensureVisibleVertically(const QRect& bounds);
    /// Scrolls the client area back to its top; the horizontal position stays.
    void scrollClientToTop();

    /// Keeps the client area at least `height` pixels high, for content that
    /// is placed only as it comes into view; 0 for none.
    void reserveClientHeight(int height);

    /// The part of the client area that is seen, in client coordinates.
    QRect visibleClientRect() const;

signals:
    /// The part of the client area that is seen moved or changed its size,
    /// or the client area itself was sized anew.
    void clientViewChanged();

    /// The window was closed.
    void closed();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HWND handle_;
    HICON iconHandle_ = 0;
    QScrollArea* scroll_;
    QWidget* client_;
    bool minimizingOrdinarily_ = false;
    bool scrollRangePending_ = false;
    int reservedHeight_ = 0;
    bool fittingRestored_ = false;  ///< just restored from maximized: fit when it arrives
    QElapsedTimer shownClock_;      ///< since the window was last shown
    QElapsedTimer restoreFitClock_; ///< since the last restore from maximized
    QTimer restoreFitTimer_;        ///< looks at the frame while fitting a restore
    QSize waylandNormalSize_;       ///< outer size in the normal state on Wayland
    QSize waylandMaximizedSize_;    ///< outer size the compositor gave the maximized window

    void fitClientArea();
    void fitIntoAvailableArea();
    void takeWaylandNormalSize();
};

/// The widths of the frame the window manager draws around the top-level
/// `window`: zero until it is known.
QMargins frameMarginsOf(const QWidget& window);

/// The outer width of a maximized window as the user sees it: its own area
/// `client` and its `frame`, of which each side counts only as far as it
/// lies on `screen`. Some window managers give a maximized window a frame
/// that reaches past the screen's edges, its invisible shadow.
int visibleOuterWidth(const QRect& client, const QMargins& frame, const QRect& screen);

/// The outer width of the top-level `window`, frame included: for a
/// maximized or full-screen one as far as it lies on its screen.
int visibleOuterWidth(const QWidget& window);

/// Sends a message to the window of `handle` and returns its result; 0 for an unknown handle.
LRESULT SendMessageA(HWND handle, std::uint32_t message, WPARAM wParam, LPARAM lParam);

/// Queues a message for the window of `handle`, delivered from the event loop.
void PostMessageA(HWND handle, std::uint32_t message, WPARAM wParam, LPARAM lParam);

/// Carries out a message as the window system does for any window. For
/// WM_SYSCOMMAND the command is read with its four low bits masked: minimize,
/// maximize, restore, close, move and size; other messages do nothing.
LRESULT DefWindowProcA(HWND handle, std::uint32_t message, WPARAM wParam, LPARAM lParam);

} // namespace vantorel::platform
