#pragma once

#include "platform/tform.h"

#include <QElapsedTimer>
#include <QSize>
#include <QTimer>
#include <QWidget>

class QScrollArea;

namespace vantorel::platform {

struct X11Frame;

/// A form on Linux: a top-level Qt widget whose client area, the widget that
/// controls are placed on, lies in a scroll area.
class TForm::Impl : public QWidget {
public:
    explicit Impl(TForm& form);

    TForm& form() const { return form_; }
    QWidget* clientArea() const { return client_; }
    /// After this the widget no longer calls the form's hooks: it is going.
    void formGone() { formGone_ = true; }

    void setVisible(bool visible) override;
    void minimizeOrdinarily();
    void setDesignedSize(QSize size);
    void updateScrollRange();
    void ensureVisibleVertically(const QRect& bounds);
    void scrollClientToTop();
    void reserveClientHeight(int height);
    QRect visibleClientRect() const;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TForm& form_;
    bool formGone_ = false;
    QScrollArea* scroll_;
    QWidget* client_;
    bool minimizingOrdinarily_ = false;
    bool scrollRangePending_ = false;
    int reservedHeight_ = 0;
    bool fittingRestored_ = false;  ///< just restored from maximized: fit when it arrives
    QElapsedTimer shownClock_;      ///< since the window was last shown
    QElapsedTimer restoreFitClock_; ///< since the last restore from maximized
    QTimer restoreFitTimer_;        ///< looks at the frame while fitting a restore
    QRect fitRequest_;   ///< own area last asked for in device pixels while fitting a restore
    QSize designedSize_; ///< outer size in the normal state on Wayland
    QSize waylandMaximizedSize_; ///< outer size the compositor gave the maximized window

    void clientViewChanged();
    void fitClientArea();
    void fitIntoAvailableArea();
    void requestFitX11(const X11Frame& frame, const QRect& area);
    void takeWaylandNormalSize();
};

} // namespace vantorel::platform
