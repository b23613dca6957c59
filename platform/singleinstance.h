#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace vantorel::platform {

/// One running program per program folder and user.
///
/// A start first tries to hand over to a program already running from the
/// same folder for the same user, through a local socket named after both;
/// when one answers, the start is done. Otherwise it listens on that socket
/// itself, so that later starts hand over to it. A socket file left behind by
/// a program that ended without removing it is removed first. Each folder
/// holds its own data, so starts from different folders stay independent.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    /// The request a later start sends, and the answer it waits for.
    static constexpr char kShowRequest[] = "vantorel: show window\n";
    static constexpr char kShownAnswer[] = "shown\n";

    /// Hands over to a running program or starts listening; `programDir` is
    /// the program's folder (links are followed).
    explicit SingleInstance(const QString& programDir, QObject* parent = nullptr);
    ~SingleInstance() override;

    /// True when a running program took the start over: this one should end.
    bool handedOver() const { return handedOver_; }
    /// True when later starts can reach this program.
    bool listening() const;

    /// The socket's full path for `programDir`: in the user's runtime folder,
    /// named after the user id and a hash of the folder's real path.
    static QString serverName(const QString& programDir);

signals:
    /// A later start asked for the window. Requests that arrive before
    /// anything is connected here are answered and dropped: the window is
    /// then about to open anyway.
    void showRequested();

private:
    bool handOver(const QString& name);
    void listen(const QString& name);
    void accept();
    void readRequest(QLocalSocket* socket);

    QLocalServer* server_ = nullptr;
    bool handedOver_ = false;
};

} // namespace vantorel::platform
