#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>
#include <unistd.h>

namespace vantorel::platform {

namespace {

constexpr int kLockWaitMs = 5000;    // another start of the same folder finishing its own check
constexpr int kConnectWaitMs = 1000; // a local socket connects at once or not at all
constexpr int kAnswerWaitMs = 5000;  // a running program answers from its event loop
constexpr int kRequestWaitMs = 3000; // a connection that sends nothing is dropped after this
// Unix socket paths hold at most 107 bytes.
constexpr qsizetype kMaxSocketPath = 100;

const QByteArray& showRequest() {
    static const QByteArray request(SingleInstance::kShowRequest);
    return request;
}

const QByteArray& shownAnswer() {
    static const QByteArray answer(SingleInstance::kShownAnswer);
    return answer;
}

enum class Peer { None, Answered, Silent };

/// Asks the program listening on `name` to show its window.
Peer reachPeer(const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kConnectWaitMs))
        return Peer::None;
    socket.write(showRequest());
    if (!socket.waitForBytesWritten(kConnectWaitMs))
        return Peer::Silent;
    QByteArray answer;
    // At most kAnswerWaitMs remain, which fits an int.
    const QDeadlineTimer deadline(kAnswerWaitMs);
    while (answer.size() < shownAnswer().size() &&
           (socket.bytesAvailable() > 0 ||
            socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))))
        answer += socket.read(shownAnswer().size() - answer.size());
    return answer == shownAnswer() ? Peer::Answered : Peer::Silent;
}

} // namespace

QString SingleInstance::serverName(const QString& programDir) {
    QString folder = QFileInfo(programDir).canonicalFilePath();
    if (folder.isEmpty())
        folder = QDir::cleanPath(QDir(programDir).absolutePath());
    const QByteArray hash =
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    const QString name =
        QStringLiteral("vantorel-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
    // The runtime folder is the user's own; /tmp serves where there is none.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString path = runtime + '/' + name;
    if (!runtime.isEmpty() && path.toLocal8Bit().size() <= kMaxSocketPath)
        return path;
    return QDir::tempPath() + '/' + name;
}

SingleInstance::SingleInstance(const QString& programDir, QObject* parent) : QObject(parent) {
    const QString name = serverName(programDir);
    // Two starts at the same moment: the second waits until the first
    // listens, and then hands over to it.
    QLockFile lock(name + QStringLiteral(".lock"));
    const bool locked = lock.tryLock(kLockWaitMs);
    switch (reachPeer(name)) {
    case Peer::Answered:
        handedOver_ = true;
        break;
    case Peer::Silent:
        // A program that runs but does not answer keeps its socket; this
        // one runs on its own.
        break;
    case Peer::None:
        if (locked)
            listen(name);
        break;
    }
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::listening() const {
    return server_ && server_->isListening();
}

void SingleInstance::listen(const QString& name) {
    // Nothing answered, so a socket file there is one left by a program that
    // ended without removing it.
    QLocalServer::removeServer(name);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name)) {
        delete server_;
        server_ = nullptr;
        return;
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        QTimer::singleShot(kRequestWaitMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0)
            readRequest(socket);
    }
}

void SingleInstance::readRequest(QLocalSocket* socket) {
    // Only the one request counts; anything else ends the connection.
    const QByteArray received = socket->peek(showRequest().size() + 1);
    if (received.size() > showRequest().size() || !showRequest().startsWith(received)) {
        socket->abort();
        return;
    }
    if (received.size() < showRequest().size())
        return; // the rest is still on its way
    socket->read(received.size());
    socket->write(shownAnswer());
    socket->flush();
    socket->disconnectFromServer();
    emit showRequested();
}

} // namespace vantorel::platform
