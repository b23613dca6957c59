#include "platform/tform.h"

#include "framemargins.h"
#include "iconhandles.h"
#include "onwayland.h"
#include "platform/handles.h"
#include "platform/tcontrol.h"
#include "qtconversions.h"
#include "tcontrolimpl.h"
#include "tformimpl.h"
#include "x11frame.h"
#include "x11iconic.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The icons are compiled into this static library; registered on first
// use, they are linked in wherever a form takes one.
static void registerIconResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    (void)registered;
}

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

/// The local files that a drag carries, as the file system names them.
std::vector<std::string> localFiles(const QMimeData* data) {
    std::vector<std::string> paths;
    if (!data)
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    return paths;
}

} // namespace

// The form: its handle, its controls and its widget.

TForm::TForm() : handle_(registerWindow(this)), impl_(std::make_unique<Impl>(*this)) {}

TForm::~TForm() {
    // The controls go first, the last created first, while the form is whole.
    while (!controls_.empty())
        delete controls_.back();
    impl_->formGone();
    unregisterWindow(handle_);
}

void TForm::setIcon(std::string_view name) {
    registerIconResources();
    const QIcon icon(QStringLiteral(":/icons/%1.ico").arg(QLatin1String(name)));
    impl_->setWindowIcon(icon);
    iconHandle_ = registerIcon(icon);
}

void TForm::setName(std::string_view name) {
    impl_->setObjectName(QString::fromUtf8(name.data(), qsizetype(name.size())));
}

void TForm::setCaption(std::string_view caption) {
    impl_->setWindowTitle(fromCp936(caption));
}

void TForm::setFont(const TFont& font) {
    impl_->setFont(toQFont(font));
}

void TForm::setColor(TColor color) {
    QPalette background = impl_->clientArea()->palette();
    background.setColor(QPalette::Window, toQColor(color));
    impl_->clientArea()->setPalette(background);
    impl_->clientArea()->setAutoFillBackground(true);
    impl_->setPalette(background);
}

void TForm::setBounds(const TRect& bounds) {
    impl_->setGeometry(toQRect(bounds));
}

void TForm::Dispatch(TMessage& message) {
    DefWindowProcA(handle_, message.Msg, message.WParam, message.LParam);
}

void TForm::show() {
    impl_->show();
}

void TForm::showMaximized() {
    impl_->showMaximized();
}

void TForm::setVisible(bool visible) {
    impl_->setVisible(visible);
}

bool TForm::isHidden() const {
    return impl_->isHidden();
}

bool TForm::isMinimized() const {
    return impl_->isMinimized();
}

void TForm::restoreMinimized() {
    impl_->setWindowState(impl_->windowState() & ~Qt::WindowMinimized);
}

void TForm::minimizeOrdinarily() {
    impl_->minimizeOrdinarily();
}

void TForm::setDesignedSize(int width, int height) {
    impl_->setDesignedSize(QSize(width, height));
}

TControl* TForm::focusedControl() const {
    const QWidget* focused = impl_->focusWidget();
    for (TControl* control : controls_)
        if (&control->impl().widget() == focused)
            return control;
    return nullptr;
}

void TForm::setTabOrder(TControl& first, TControl& second) {
    QWidget::setTabOrder(&first.impl().widget(), &second.impl().widget());
}

void TForm::updateScrollRange() {
    impl_->updateScrollRange();
}

void TForm::ensureVisibleVertically(const TControl& control) {
    impl_->ensureVisibleVertically(control.impl().widget().geometry());
}

void TForm::ensureVisibleVertically(const TRect& bounds) {
    impl_->ensureVisibleVertically(toQRect(bounds));
}

void TForm::scrollClientToTop() {
    impl_->scrollClientToTop();
}

void TForm::reserveClientHeight(int height) {
    impl_->reserveClientHeight(height);
}

TRect TForm::visibleClientRect() const {
    return fromQRect(impl_->visibleClientRect());
}

bool onWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool canBringBackMinimized() {
    // xdg-shell tells a client nothing of a minimize and has no request to
    // undo one; X11 window managers restore a window on the program's
    // request and list it in the taskbar.
    return !onWayland();
}

int visibleOuterWidth(const TForm& form) {
    return visibleOuterWidth(static_cast<const QWidget&>(form.impl()));
}

TRect primaryWorkArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? fromQRect(screen->availableGeometry()) : TRect();
}

// The form's widget.

TForm::Impl::Impl(TForm& form) : form_(form), scroll_(new QScrollArea(this)), client_(new QWidget) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidgetResizable(false);
    scroll_->setWidget(client_);
    scroll_->viewport()->installEventFilter(this);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &Impl::clientViewChanged);
    restoreFitTimer_.setInterval(kRestoreFitCheckMs);
    connect(&restoreFitTimer_, &QTimer::timeout, this, [this] {
        fitIntoAvailableArea();
        if (restoreFitClock_.elapsed() >= kRestoreFitMs) {
            restoreFitTimer_.stop();
            fittingRestored_ = false;
        }
    });
    client_->setObjectName("clientArea");
    // Files dropped anywhere on the window come here: its controls take no drops.
    setAcceptDrops(true);
}

void TForm::Impl::clientViewChanged() {
    if (!formGone_)
        form_.ClientViewChanged();
}

void TForm::Impl::minimizeOrdinarily() {
    minimizingOrdinarily_ = true;
    showMinimized();
}

void TForm::Impl::setDesignedSize(QSize size) {
    designedSize_ = size;
    if (!isVisible())
        takeWaylandNormalSize();
}

void TForm::Impl::takeWaylandNormalSize() {
    if (!onWayland() || designedSize_.isEmpty() || windowState() != Qt::WindowNoState || !screen())
        return;
    // Wayland tells no work area, and Qt knows no frame of a window not yet
    // shown nor of one the compositor draws: the size the compositor gave the
    // maximized window is the work area less the title bar it draws there.
    QSize outer = designedSize_.boundedTo(screen()->availableSize());
    if (!waylandMaximizedSize_.isEmpty())
        outer = outer.boundedTo(waylandMaximizedSize_);
    resize(outer.shrunkBy(frameMarginsOf(*this)));
}

void TForm::Impl::updateScrollRange() {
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

void TForm::Impl::ensureVisibleVertically(const QRect& bounds) {
    // Controls placed in this handler count, so the area must have its size.
    if (scrollRangePending_)
        fitClientArea();
    // The point at the left edge of what is seen is seen already, so only
    // the vertical margin can make the area scroll.
    scroll_->ensureVisible(-client_->x(), bounds.center().y(), 0, bounds.height() / 2 + 1);
}

void TForm::Impl::scrollClientToTop() {
    scroll_->verticalScrollBar()->setValue(0);
}

void TForm::Impl::reserveClientHeight(int height) {
    reservedHeight_ = height;
    updateScrollRange();
}

QRect TForm::Impl::visibleClientRect() const {
    return {scroll_->horizontalScrollBar()->value(), scroll_->verticalScrollBar()->value(),
            scroll_->viewport()->width(), scroll_->viewport()->height()};
}

void TForm::Impl::fitClientArea() {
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
    clientViewChanged();
}

void TForm::Impl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (onWayland() && windowState() & Qt::WindowMaximized && isVisible())
        waylandMaximizedSize_ = frameGeometry().size();
    fitClientArea();
    if (fittingRestored_)
        fitIntoAvailableArea();
    if (!formGone_)
        form_.Resize();
}

void TForm::Impl::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (fittingRestored_)
        fitIntoAvailableArea();
}

void TForm::Impl::dragEnterEvent(QDragEnterEvent* event) {
    if (!formGone_ && form_.OnFilesDropped && !localFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

void TForm::Impl::dragMoveEvent(QDragMoveEvent* event) {
    if (!formGone_ && form_.OnFilesDropped && !localFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

void TForm::Impl::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths = localFiles(event->mimeData());
    if (formGone_ || !form_.OnFilesDropped || paths.empty())
        return;
    event->acceptProposedAction();
    // The drop ends first: the program the files came from waits for its end,
    // and the handler may show a box.
    QTimer::singleShot(0, this, [this, paths = std::move(paths)] {
        if (!formGone_ && form_.OnFilesDropped)
            form_.OnFilesDropped(paths);
    });
}

bool TForm::Impl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize)
        fitClientArea();
    return QWidget::eventFilter(watched, event);
}

void TForm::Impl::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted() && !formGone_ && form_.OnClose)
        form_.OnClose();
}

void TForm::Impl::changeEvent(QEvent* event) {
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
        QTimer::singleShot(0, this, &Impl::takeWaylandNormalSize);
    } else if (change->oldState() & Qt::WindowMaximized && windowState() == Qt::WindowNoState &&
               !justShown) {
        // The window manager puts back the normal size with this change or
        // soon after it; each move and resize of the next moment is fitted.
        fittingRestored_ = true;
        fitRequest_ = QRect();
        restoreFitClock_.start();
        restoreFitTimer_.start();
        QTimer::singleShot(0, this, &Impl::fitIntoAvailableArea);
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
            SendMessageA(form_.Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    });
}

namespace {

/// `frame` moved, and shrunk where it is larger, to lie inside `area`.
QRect fittedInto(const QRect& frame, const QRect& area) {
    QRect fitted(frame.topLeft(), frame.size().boundedTo(area.size()));
    fitted.moveTo(std::clamp(fitted.left(), area.left(), area.right() + 1 - fitted.width()),
                  std::clamp(fitted.top(), area.top(), area.bottom() + 1 - fitted.height()));
    return fitted;
}

} // namespace

void TForm::Impl::fitIntoAvailableArea() {
    // The normal size was first the work area itself, for the client area:
    // restored, the title bar would start above the available area.
    if (windowState() != Qt::WindowNoState || isHidden() || !screen())
        return;
    const QRect area = screen()->availableGeometry();
    // On X11 the frame is read from the server: just after a restore Qt
    // still tells the maximized window's frame widths, and a fit made with
    // them put the title bar above the screen.
    if (const std::optional<X11Frame> frame = x11FrameOf(*this)) {
        const qreal ratio = devicePixelRatioF();
        const QRect nativeArea(area.topLeft() * ratio, area.size() * ratio);
        if (!nativeArea.contains(frame->outer))
            requestFitX11(*frame, nativeArea);
        return;
    }
    const QRect frame = frameGeometry();
    if (area.contains(frame))
        return;
    setGeometry(fittedInto(frame, area).marginsRemoved(frameMarginsOf(*this)));
}

void TForm::Impl::requestFitX11(const X11Frame& frame, const QRect& area) {
    const QRect target = fittedInto(frame.outer, area);
    // Where the frame lands for a position asked for: by the window's
    // gravity (static, as Qt sets it) the position is the window's own and
    // the frame lies its widths further up and left. Not every answer keeps
    // to a rule (openbox, in the middle of a restore by its title bar's
    // button, placed a request by another rule than the one it named), so
    // once the window manager has answered the last request, where it put
    // that one tells where the next lands.
    QPoint frameFromOwn(-frame.extents.left(), -frame.extents.top());
    if (fitRequest_.isValid() &&
        frame.outer.marginsRemoved(frame.extents).size() == fitRequest_.size())
        frameFromOwn = frame.outer.topLeft() - fitRequest_.topLeft();
    fitRequest_ = QRect(target.topLeft() - frameFromOwn, target.size().shrunkBy(frame.extents));
    configureX11(*this, fitRequest_);
}

void TForm::Impl::setVisible(bool visible) {
    // A window that went into the tray from the window manager's minimize
    // comes back in the size state it had, not minimized.
    if (visible && isHidden() && windowState() & Qt::WindowMinimized && !minimizingOrdinarily_)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (visible && isHidden())
        shownClock_.start();
    QWidget::setVisible(visible);
}

// Messages.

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
    QTimer::singleShot(0, &form->impl(), [handle, message, wParam, lParam] {
        SendMessageA(handle, message, wParam, lParam);
    });
}

LRESULT DefWindowProcA(HWND handle, std::uint32_t message, WPARAM wParam, LPARAM) {
    TForm* form = windowFromHandle(handle);
    if (!form || message != WM_SYSCOMMAND)
        return 0;
    TForm::Impl& window = form->impl();
    switch (wParam & 0xFFF0) {
    case SC_MINIMIZE:
        window.minimizeOrdinarily();
        break;
    case SC_MAXIMIZE:
        window.showMaximized();
        break;
    case SC_RESTORE:
        window.showNormal();
        break;
    case SC_CLOSE:
        window.close();
        break;
    case SC_MOVE:
        if (window.windowHandle())
            window.windowHandle()->startSystemMove();
        break;
    case SC_SIZE:
        if (window.windowHandle())
            window.windowHandle()->startSystemResize(Qt::RightEdge | Qt::BottomEdge);
        break;
    default:
        break;
    }
    return 0;
}

} // namespace vantorel::platform
