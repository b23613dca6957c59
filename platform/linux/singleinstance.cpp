#include "singleinstance.h"

#include <QFileSystemWatcher>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>

namespace vantorel::platform {

namespace {

// Connections taken in one turn of the event loop, so that a flood of them
// does not keep the window from its own events.
constexpr int kAcceptsPerTurn = 64;
// After a connection could not even be taken and dropped (the system is out
// of descriptors or memory), the server rests this long before it tries again.
constexpr int kResumeAfterMs = 100;
// A listening socket that could not be made again is tried again after this.
constexpr int kRelistenAfterMs = 1000;

// The longest request: the fixed line, the longest token and its line end.
constexpr std::size_t kMaxRequestSize = kShowRequest.size() + kMaxTokenSize + 1;

struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
};

bool fileIdOf(const std::string& path, FileId& id) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return false;
    id = {info.st_dev, info.st_ino};
    return true;
}

bool isOpenFile(int fd, const std::string& path) {
    struct stat opened {};
    FileId named;
    return ::fstat(fd, &opened) == 0 && fileIdOf(path, named) && named.device == opened.st_dev &&
           named.inode == opened.st_ino;
}

UniqueFd spareDescriptor() {
    return UniqueFd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
}

} // namespace

struct SingleInstance::Connection {
    UniqueFd fd;
    QSocketNotifier* notifier = nullptr;
    QTimer* timeout = nullptr;
    std::string received;
};

SingleInstance::SingleInstance(StartDecision start, QObject* parent) : QObject(parent) {
    handedOver_ = start.kind == StartDecision::Kind::HandedOver;
    if (start.kind == StartDecision::Kind::Serve)
        serve(std::move(start));
}

SingleInstance::~SingleInstance() {
    for (auto& connection : connections_)
        connection->notifier->setEnabled(false);
    delete listenerNotifier_;
    // Only what is still this program's own is removed.
    if (listener_.valid() && isOwnSocketFile(place_.socketPath)) {
        FileId id;
        if (fileIdOf(place_.socketPath, id) && id.device == socketDevice_ &&
            id.inode == socketInode_)
            ::unlink(place_.socketPath.c_str());
    }
    if (lock_.valid() && isOpenFile(lock_.get(), place_.lockPath))
        ::unlink(place_.lockPath.c_str());
}

bool SingleInstance::listening() const {
    return listener_.valid() && listenerNotifier_ && listenerNotifier_->isEnabled();
}

void SingleInstance::serve(StartDecision start) {
    place_ = std::move(start.place);
    lock_ = std::move(start.lock);
    listener_ = std::move(start.listener);
    spare_ = spareDescriptor();
    resume_ = new QTimer(this);
    resume_->setSingleShot(true);
    connect(resume_, &QTimer::timeout, this, [this] {
        if (listener_.valid())
            listenerNotifier_->setEnabled(true);
    });
    retry_ = new QTimer(this);
    retry_->setSingleShot(true);
    connect(retry_, &QTimer::timeout, this, &SingleInstance::checkPlace);
    watchListener();
    // A socket or lock file removed under the program (by hand, by a cleaner
    // of temporary files) is noticed as a change of its folder.
    watcher_ = new QFileSystemWatcher(this);
    watcher_->addPath(QString::fromStdString(place_.folder));
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &SingleInstance::checkPlace);
}

void SingleInstance::watchListener() {
    FileId id;
    if (fileIdOf(place_.socketPath, id)) {
        socketDevice_ = id.device;
        socketInode_ = id.inode;
    }
    delete listenerNotifier_;
    listenerNotifier_ = new QSocketNotifier(listener_.get(), QSocketNotifier::Read, this);
    connect(listenerNotifier_, &QSocketNotifier::activated, this, &SingleInstance::acceptPending);
}

void SingleInstance::acceptPending() {
    for (int turn = 0; turn < kAcceptsPerTurn; ++turn) {
        UniqueFd fd(::accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fd.valid()) {
            switch (errno) {
            case EAGAIN:
                return;
            case EINTR:
            case ECONNABORTED:
            case EPROTO:
            case EPERM:
                continue; // that attempt is gone; the next one is served
            case EMFILE:
            case ENFILE:
            case ENOBUFS:
            case ENOMEM:
                // The connection stays queued and would wake the loop again
                // and again: take it with the spare descriptor and drop it.
                if (!dropOnePending()) {
                    pauseAccepting();
                    return;
                }
                continue;
            default:
                relisten(); // the listening socket itself is broken
                return;
            }
        }
        // Beyond the bound, or another user's process: refused at once.
        if (connectionCount() >= kMaxConnections || !peerIsThisUser(fd.get()))
            continue;
        auto connection = std::make_unique<Connection>();
        Connection* served = connection.get();
        served->fd = std::move(fd);
        served->notifier = new QSocketNotifier(served->fd.get(), QSocketNotifier::Read, this);
        connect(served->notifier, &QSocketNotifier::activated, this,
                [this, served] { readFrom(served); });
        served->timeout = new QTimer(this);
        served->timeout->setSingleShot(true);
        connect(served->timeout, &QTimer::timeout, this, [this, served] { drop(served); });
        served->timeout->start(kRequestWaitMs);
        connections_.push_back(std::move(connection));
        readFrom(served);
        // readFrom may have dropped it: nothing of it is used after this.
    }
}

bool SingleInstance::dropOnePending() {
    spare_.reset();
    const UniqueFd dropped(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
    spare_ = spareDescriptor();
    return dropped.valid();
}

void SingleInstance::pauseAccepting() {
    listenerNotifier_->setEnabled(false);
    resume_->start(kResumeAfterMs);
}

void SingleInstance::relisten() {
    if (listenerNotifier_)
        listenerNotifier_->setEnabled(false);
    reclaimLock();
    UniqueFd fresh = makeOwnFolder(place_.folder) ? listenAt(place_.socketPath) : UniqueFd();
    if (!fresh.valid()) {
        retry_->start(kRelistenAfterMs);
        listener_.reset();
        return;
    }
    delete listenerNotifier_;
    listenerNotifier_ = nullptr;
    listener_ = std::move(fresh);
    watchListener();
    if (watcher_ && watcher_->directories().isEmpty())
        watcher_->addPath(QString::fromStdString(place_.folder));
}

bool SingleInstance::ownsLockFile() const {
    return isOpenFile(lock_.get(), place_.lockPath);
}

void SingleInstance::reclaimLock() {
    // The program keeps serving whatever happened to the lock file: its lock
    // on the file it opened stands until it ends. A file at the name that
    // is not that one is taken back, so that a start finds the lock held;
    // one that a start holds for a moment while it asks for the window is
    // tried again shortly.
    if (ownsLockFile() || !makeOwnFolder(place_.folder))
        return;
    if (LockAttempt lock = takeLock(place_.lockPath); lock.fd.valid())
        lock_ = std::move(lock.fd);
    else
        retry_->start(kRelistenAfterMs);
}

void SingleInstance::checkPlace() {
    FileId id;
    const bool socketIsOurs =
        fileIdOf(place_.socketPath, id) && id.device == socketDevice_ && id.inode == socketInode_;
    if (!socketIsOurs || !listener_.valid())
        relisten();
    else
        reclaimLock();
}

void SingleInstance::readFrom(Connection* connection) {
    bool ended = false;
    char bytes[512];
    while (connection->received.size() <= kMaxRequestSize) {
        const ssize_t got = ::recv(connection->fd.get(), bytes, sizeof bytes, 0);
        if (got > 0) {
            connection->received.append(bytes, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        ended = got == 0 || errno != EAGAIN;
        break;
    }
    // The one request: the fixed line, a token of printable bytes, a line
    // end, and nothing after it. Anything else ends the connection unanswered.
    const std::string& received = connection->received;
    const std::size_t fixed = std::min(received.size(), kShowRequest.size());
    if (received.size() > kMaxRequestSize ||
        received.compare(0, fixed, kShowRequest, 0, fixed) != 0) {
        drop(connection);
        return;
    }
    const std::string_view rest = std::string_view(received).substr(fixed);
    const std::size_t end = rest.find('\n');
    const std::string_view token = rest.substr(0, end);
    if (!isValidToken(token) || (end != std::string_view::npos && end + 1 != rest.size())) {
        drop(connection);
        return;
    }
    if (end == std::string_view::npos) {
        if (ended)
            drop(connection); // the rest is not coming
        return;               // the rest is still on its way
    }
    const QByteArray activationToken(token.data(), static_cast<qsizetype>(token.size()));
    ::send(connection->fd.get(), kShownAnswer.data(), kShownAnswer.size(), MSG_NOSIGNAL);
    drop(connection);
    emit showRequested(activationToken);
}

void SingleInstance::drop(Connection* connection) {
    connection->notifier->setEnabled(false);
    connection->notifier->deleteLater();
    connection->timeout->stop();
    connection->timeout->deleteLater();
    std::erase_if(connections_,
                  [connection](const auto& held) { return held.get() == connection; });
}

} // namespace vantorel::platform
