#pragma once

#include "startdecision.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>
#include <sys/types.h>
#include <vector>

class QFileSystemWatcher;
class QSocketNotifier;
class QTimer;

namespace vantorel::platform {

/// One running program per program folder and user: the running side.
///
/// A start decides before any window code runs (decideStart) whether it
/// hands over to a program already running from the same folder for the same
/// user or becomes that program; this object then serves later starts on the
/// listening socket and holds the folder's lock until it goes. The server
/// never stops listening: a connection it cannot take (too many open files,
/// no memory) is dropped and the next one served; a socket file removed
/// under it is made again at the same name. At most kMaxConnections are
/// served at once, each dropped after kRequestWaitMs; more are refused.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxConnections = 16;
    static constexpr int kRequestWaitMs = 3000;

    /// Serves later starts when `start` made this program the first of its
    /// folder; otherwise does nothing.
    explicit SingleInstance(StartDecision start, QObject* parent = nullptr);
    ~SingleInstance() override;

    /// True when a running program took the start over: this one should end.
    bool handedOver() const { return handedOver_; }
    /// True when later starts can reach this program.
    bool listening() const;
    /// The connections being served now.
    int connectionCount() const { return static_cast<int>(connections_.size()); }

signals:
    /// A later start asked for the window, passing its activation token
    /// (empty when it had none). Requests that arrive before anything is
    /// connected here are answered and dropped: the window is then about to
    /// open anyway.
    void showRequested(const QByteArray& activationToken);

private:
    struct Connection;

    void serve(StartDecision start);
    void watchListener();
    void acceptPending();
    bool dropOnePending();
    void pauseAccepting();
    void relisten();
    bool ownsLockFile() const;
    void reclaimLock();
    void checkPlace();
    void readFrom(Connection* connection);
    void drop(Connection* connection);

    bool handedOver_ = false;
    InstancePlace place_;
    UniqueFd lock_;
    UniqueFd listener_;
    UniqueFd spare_; // given up for a moment to take a connection when out of descriptors
    dev_t socketDevice_ = 0;
    ino_t socketInode_ = 0;
    QSocketNotifier* listenerNotifier_ = nullptr;
    QTimer* resume_ = nullptr; // accepting again after a pause
    QTimer* retry_ = nullptr;  // the socket or lock file taken back again
    QFileSystemWatcher* watcher_ = nullptr;
    std::vector<std::unique_ptr<Connection>> connections_;
};

} // namespace vantorel::platform
