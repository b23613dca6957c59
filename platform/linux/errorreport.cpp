#include "platform/errorreport.h"

#include "errorreporttext.h"
#include "framemargins.h"
#include "platform/handles.h"
#include "qtconversions.h"
#include "tformimpl.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QTimer>

namespace vantorel::platform {

namespace {

// Beside its title, a title bar holds the window icon, the close button and
// the frame's corners; this leaves room for them on common window managers.
constexpr int kTitleBarExtras = 120;

/// Widens the box so that the window manager can show its title whole: the
/// box sizes itself to its text, which may be much shorter than the title.
void makeRoomForTitle(QMessageBox& box) {
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const int width =
        QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kTitleBarExtras;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

/// Centres the box on its owner, frames included. Qt's own placement guesses
/// the frames before the window manager has drawn them and lands tens of
/// pixels off; until the box's frame is known, the owner's stands in for it.
void centreOnOwner(QMessageBox& box, const QWidget& owner) {
    const QMargins margins =
        box.frameGeometry() != box.geometry() ? frameMarginsOf(box) : frameMarginsOf(owner);
    QRect frame(QPoint(), box.size().grownBy(margins));
    frame.moveCenter(owner.frameGeometry().center());
    box.setGeometry(frame.marginsRemoved(margins));
}

/// Keeps the box from being minimized. Some window managers (openbox) offer
/// to minimize any dialog whatever it asks for, and take its owner along;
/// minimized, the modal box would block the program out of sight.
class KeepOnScreen : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QWidget*>(watched);
        if (box && event->type() == QEvent::WindowStateChange &&
            box->windowState() & Qt::WindowMinimized)
            QTimer::singleShot(0, box, [box] {
                box->setWindowState(box->windowState() & ~Qt::WindowMinimized);
                box->raise();
                box->activateWindow();
            });
        return QObject::eventFilter(watched, event);
    }
};

/// The report's box with `icon` and `text`, until the user closes it.
void showBox(QMessageBox::Icon icon, const QString& text) {
    // A dialog of the main window on screen, centred on it, with a close
    // button only. At start-up the window is not yet shown; owning the box
    // then would create the window early, so the box stands alone.
    TForm* form = mainForm();
    QWidget* owner = form ? &form->impl() : nullptr;
    if (owner && !owner->isVisible())
        owner = nullptr;
    QMessageBox box(icon, errorReportTitle(QCoreApplication::applicationFilePath()), text,
                    QMessageBox::Ok, owner,
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                        Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    box.setTextFormat(Qt::PlainText);
    makeRoomForTitle(box);
    KeepOnScreen keepOnScreen;
    box.installEventFilter(&keepOnScreen);
    if (owner) {
        // Once shown, the box has its final size.
        QTimer::singleShot(0, &box, [&box, owner] { centreOnOwner(box, *owner); });
    }
    box.exec();
}

} // namespace

void ShowException(const std::exception& error) {
    showBox(QMessageBox::Critical, errorReportText(fromCp936(error.what())));
}

void ShowMessage(MessageKind kind, std::string_view utf8Text) {
    showBox(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::Information,
            QString::fromUtf8(utf8Text.data(), qsizetype(utf8Text.size())));
}

} // namespace vantorel::platform
