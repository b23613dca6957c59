#include "tform.h"

#include "activation.h"
#include "handles.h"
#include "x11iconic.h"

#include <QCloseEvent>
#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <utility>

namespace vantorel::platform {

namespace {

// How long after a restore from maximized the window manager's moves and
// resizes count as part of it, and how often the frame is looked at in that
// time: the window manager draws the frame again for the normal size and
// tells its new width later, with no move or resize of the window itself.
constexpr int kRestoreFitMs = 2000;
constexpr int kRestoreFitCheckMs = 100;
// How long a window just shown may pass through states that the window
// manager has not settled yet.
constexpr int kShowSettleMs = 500;

} // namespace

TForm::TForm(QWidget* parent)
    : QWidget(parent), handle_(registerWindow(this)), scroll_(new QScrollArea(this)),
      client_(new QWidget) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidgetResizable(false);
    scroll_->setWidget(client_);
    scroll_->viewport()->installEventFilter(this);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TForm::clientViewChanged);
    restoreFitTimer_.setInterval(kRestoreFitCheckMs);
    connect(&restoreFitTimer_, &QTimer::timeout, this, [this] {
        fitIntoAvailableArea();
        if (restoreFitClock_.elapsed() >= kRestoreFitMs) {
            restoreFitTimer_.stop();
            fittingRestored_ = false;
        }
    });
    client_->setObjectName("clientArea");
}

TForm::~TForm() {
    unregisterWindow(handle_);
}

void TForm::setIcon(const QIcon& icon) {
    setWindowIcon(icon);
    iconHandle_ = registerIcon(icon);
}

void TForm::Dispatch(TMessage& message) {
    DefWindowProcA(handle_, message.Msg, message.WParam, message.LParam);
}

void TForm::minimizeOrdinarily() {
    minimizingOrdinarily_ = true;
    showMinimized();
}

void TForm::setWaylandNormalSize(QSize size) {
    waylandNormalSize_ = size;
    if (!isVisible())
        takeWaylandNormalSize();
}

void TForm::takeWaylandNormalSize() {
    if (!onWayland() || waylandNormalSize_.isEmpty() || windowState() != Qt::WindowNoState ||
        !screen())
        return;
    // Wayland tells no work area, and Qt knows no frame of a window not yet
    // shown nor of one the compositor draws: the size the compositor gave the
    // maximized window is the work area less the title bar it draws there.
    QSize outer = waylandNormalSize_.boundedTo(screen()->availableSize());
    if (!waylandMaximizedSize_.isEmpty())
        outer = outer.boundedTo(waylandMaximizedSize_);
    resize(outer.shrunkBy(frameMarginsOf(*this)));
}

void TForm::updateScrollRange() {
    if (std::exchange(scrollRangePending_, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            scrollRangePending_ = false;
            fitClientArea();
        },
        Qt::QueuedConnection);
}

void TForm::ensureVisibleVertically(const QWidget* control) {
    ensureVisibleVertically(control->geometry());
}

void TForm::ensureVisibleVertically(const QRect& bounds) {
    // Controls placed in this handler count, so the area must have its size.
    if (scrollRangePending_)
        fitClientArea();
    // The point at the left edge of what is seen is seen already, so only
    // the vertical margin can make the area scroll.
    scroll_->ensureVisible(-client_->x(), bounds.center().y(), 0, bounds.height() / 2 + 1);
}

void TForm::scrollClientToTop() {
    scroll_->verticalScrollBar()->setValue(0);
}

void TForm::reserveClientHeight(int height) {
    reservedHeight_ = height;
    updateScrollRange();
}

QRect TForm::visibleClientRect() const {
    return {scroll_->horizontalScrollBar()->value(), scroll_->verticalScrollBar()->value(),
            scroll_->viewport()->width(), scroll_->viewport()->height()};
}

void TForm::fitClientArea() {
    // The client area covers the visible part and every control, so the
    // scroll bars appear exactly when a control reaches past the window.
    QSize size = scroll_->viewport()->size().expandedTo(QSize(0, reservedHeight_));
    for (const QObject* child : client_->children()) {
        const auto* control = qobject_cast<const QWidget*>(child);
        if (control && !control->isHidden())
            size = size.expandedTo(
                QSize(control->geometry().right() + 1, control->geometry().bottom() + 1));
    }
    client_->resize(size);
    emit clientViewChanged();
}

void TForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (onWayland() && windowState() & Qt::WindowMaximized && isVisible())
        waylandMaximizedSize_ = frameGeometry().size();
    fitClientArea();
    if (fittingRestored_)
        fitIntoAvailableArea();
}

void TForm::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (fittingRestored_)
        fitIntoAvailableArea();
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize)
        fitClientArea();
    return QWidget::eventFilter(watched, event);
}

void TForm::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

void TForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    // A window shown again passes through no state for a moment, until the
    // window manager has read its maximized state; that is no restore.
    const bool justShown = shownClock_.isValid() && shownClock_.elapsed() < kShowSettleMs;
    if (change->oldState() & Qt::WindowMaximized && windowState() == Qt::WindowNoState &&
        onWayland()) {
        // The compositor leaves the normal size to the program, which has
        // none but the whole screen it was created with.
        QTimer::singleShot(0, this, &TForm::takeWaylandNormalSize);
    } else if (change->oldState() & Qt::WindowMaximized && windowState() == Qt::WindowNoState &&
               !justShown) {
        // The window manager puts back the normal size with this change or
        // soon after it; each move and resize of the next moment is fitted.
        fittingRestored_ = true;
        restoreFitClock_.start();
        restoreFitTimer_.start();
        QTimer::singleShot(0, this, &TForm::fitIntoAvailableArea);
    }
    if (!(windowState() & Qt::WindowMinimized)) {
        minimizingOrdinarily_ = false;
        return;
    }
    if (minimizingOrdinarily_ || change->oldState() & Qt::WindowMinimized)
        return;
    // The window manager minimized the window: that is the minimize command.
    QTimer::singleShot(0, this, [this] {
        if (windowState() & Qt::WindowMinimized && !isHidden() && iconicWhereX11(*this))
            SendMessageA(handle_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    });
}

void TForm::fitIntoAvailableArea() {
    // The normal size was first the work area itself, for the client area:
    // restored, the title bar would start above the available area.
    if (windowState() != Qt::WindowNoState || isHidden() || !screen())
        return;
    const QRect area = screen()->availableGeometry();
    const QRect frame = frameGeometry();
    if (area.contains(frame))
        return;
    const QMargins margins = frameMarginsOf(*this);
    QRect fitted(frame.topLeft(), frame.size().boundedTo(area.size()));
    fitted.moveTo(std::clamp(fitted.left(), area.left(), area.right() + 1 - fitted.width()),
                  std::clamp(fitted.top(), area.top(), area.bottom() + 1 - fitted.height()));
    setGeometry(fitted.marginsRemoved(margins));
}

void TForm::setVisible(bool visible) {
    // A window that went into the tray from the window manager's minimize
    // comes back in the size state it had, not minimized.
    if (visible && isHidden() && windowState() & Qt::WindowMinimized && !minimizingOrdinarily_)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (visible && isHidden())
        shownClock_.start();
    QWidget::setVisible(visible);
}

QMargins frameMarginsOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

int visibleOuterWidth(const QRect& client, const QMargins& frame, const QRect& screen) {
    const int left = std::clamp(client.left() - screen.left(), 0, std::max(frame.left(), 0));
    const int right = std::clamp(screen.right() - client.right(), 0, std::max(frame.right(), 0));
    return client.width() + left + right;
}

int visibleOuterWidth(const QWidget& window) {
    // A window of normal size may lie partly off screen, moved there by the
    // user; its frame is whole all the same.
    if (!(window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) || !window.screen())
        return window.frameGeometry().width();
    return visibleOuterWidth(window.geometry(), frameMarginsOf(window),
                             window.screen()->geometry());
}

LRESULT SendMessageA(HWND handle, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    TForm* form = windowFromHandle(handle);
    if (!form)
        return 0;
    TMessage msg{message, wParam, lParam, 0};
    form->Dispatch(msg);
    return msg.Result;
}

void PostMessageA(HWND handle, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    TForm* form = windowFromHandle(handle);
    if (!form)
        return;
    QTimer::singleShot(0, form, [handle, message, wParam, lParam] {
        SendMessageA(handle, message, wParam, lParam);
    });
}

LRESULT DefWindowProcA(HWND handle, std::uint32_t message, WPARAM wParam, LPARAM) {
    TForm* form = windowFromHandle(handle);
    if (!form || message != WM_SYSCOMMAND)
        return 0;
    switch (wParam & 0xFFF0) {
    case SC_MINIMIZE:
        form->minimizeOrdinarily();
        break;
    case SC_MAXIMIZE:
        form->showMaximized();
        break;
    case SC_RESTORE:
        form->showNormal();
        break;
    case SC_CLOSE:
        form->close();
        break;
    case SC_MOVE:
        if (form->windowHandle())
            form->windowHandle()->startSystemMove();
        break;
    case SC_SIZE:
        if (form->windowHandle())
            form->windowHandle()->startSystemResize(Qt::RightEdge | Qt::BottomEdge);
        break;
    default:
        break;
    }
    return 0;
}

} // namespace vantorel::platform
