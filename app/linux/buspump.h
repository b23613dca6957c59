#pragma once

#include "instancebus.h"

#include <QObject>

class QSocketNotifier;
class QTimer;

namespace vantorel {

/// Runs an InstanceServer's bus connection inside Qt's event loop: its
/// descriptor watched for the events sd-bus asks for, its timeouts kept by a
/// timer. A flood of calls is handled a share at a time, so that the
/// window's own events go on.
class BusPump : public QObject {
public:
    BusPump(InstanceServer& server, QObject* parent = nullptr);

private:
    void pump();
    void rearm();

    InstanceServer& server_;
    QSocketNotifier* readable_;
    QSocketNotifier* writable_;
    QTimer* timeout_;
};

} // namespace vantorel
