/*
 * Passes messages to screen readers through a one-pixel widget in the form's client area, which
 * takes neither mouse nor focus. The constructor sees that the accessibility factory is installed,
 * then attaches the widget. After that, announcing and withdrawing only rename, show and hide it.
 */
#include "platform/announcer.h"

#include "qtconversions.h"
#include "tcontrolimpl.h"
#include "tformimpl.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace vantorel::platform {

namespace {

/// The Qt widget behind an Announcer: an accessible notification.
class AnnouncerWidget : public QWidget {
    Q_OBJECT
public:
    explicit AnnouncerWidget(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        resize(1, 1);
        hide();
    }
};

QAccessibleInterface* announcerAccessibleFactory(const QString&, QObject* object) {
    if (auto* announcer = qobject_cast<AnnouncerWidget*>(object))
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    // nullptr leaves any other object to Qt's remaining factories.
    return nullptr;
}

} // namespace

Announcer::Announcer(TForm& owner) : TControl(owner) {
    // A static initializer runs once, so further announcers do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(announcerAccessibleFactory);
        return true;
    }();
    (void)installed;
    attach(std::make_unique<Impl>(new AnnouncerWidget(owner.impl().clientArea())));
}

Announcer::~Announcer() {
    detach();
}

void Announcer::announce(std::string_view message) {
    // Shown again each time: the showing is what a screen reader speaks.
    QWidget& widget = impl().widget();
    // show() does nothing on a visible widget, so without this a second message would go unspoken.
    widget.hide();
    widget.setAccessibleName(fromCp936(message));
    widget.show();
}

void Announcer::withdraw() {
    QWidget& widget = impl().widget();
    widget.hide();
    widget.setAccessibleName(QString());
}

} // namespace vantorel::platform

#include "announcer.moc"
