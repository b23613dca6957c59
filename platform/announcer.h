#pragma once

#include <QString>
#include <QWidget>

namespace vantorel::platform {

/// Says a short message to assistive technologies, and draws nothing.
///
/// It is an accessible notification whose name is the message: each
/// announce() shows it anew, and screen readers speak a notification when
/// it is shown. It takes no input and covers one pixel at its place.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent = nullptr);

    /// Makes `message` heard once.
    void announce(const QString& message);
    /// Withdraws the message, so that nothing stale is read later.
    void withdraw();
};

} // namespace vantorel::platform
