/*
 * A one-pixel widget carries the message as its accessible name, and a factory presents it to
 * assistive technologies as a notification.
 */
#include "announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace vantorel::platform {

namespace {

// Null for other objects leaves them to Qt's other factories.
QAccessibleInterface* announcerAccessibleFactory(const QString&, QObject* object) {
    if (auto* announcer = qobject_cast<Announcer*>(object))
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    // The factory list is process-wide, so one installation serves every announcer.
    static const bool installed = [] {
        QAccessible::installFactory(announcerAccessibleFactory);
        return true;
    }();
    (void)installed;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    resize(1, 1);
    hide();
}

void Announcer::announce(const QString& message) {
    // Shown again each time: the showing is what a screen reader speaks.
    hide();
    // Named while hidden, so that the text is in place when the widget appears.
    setAccessibleName(message);
    show();
}

void Announcer::withdraw() {
    hide();
    setAccessibleName(QString());
}

} // namespace vantorel::platform
