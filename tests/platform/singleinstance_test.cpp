// The local socket of one running program per folder: its name, who may use
// it, what it takes as a request, how a start decides to hand over, and how
// the server holds up under floods, lost files and failed accepts. Handing
// over between two real programs is tested in tests/x11/desktop_test.sh.

#include "platform/linux/singleinstance.h"
#include "platform/linux/startdecision.h"
#include "support/tempfolder.h"
#include "support/unixsocket.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <memory>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using vantorel::platform::SingleInstance;
using vantorel::platform::StartDecision;
using vantorel::platform::Summon;
using vantorel::platform::UniqueFd;
using vantorel::test::TempFolder;
using namespace std::chrono_literals;

namespace {

// The request of a start that has no activation token.
const QByteArray kRequest =
    QByteArray(vantorel::platform::kShowRequest.data(),
               static_cast<qsizetype>(vantorel::platform::kShowRequest.size())) +
    "\n";
const QByteArray kAnswer(vantorel::platform::kShownAnswer.data(),
                         static_cast<qsizetype>(vantorel::platform::kShownAnswer.size()));

QString folderOf(const TempFolder& folder) {
    return QString::fromStdString(folder.dir());
}

/// The socket's full path for `programDir`; empty when there is none.
QString serverName(const QString& programDir) {
    const vantorel::platform::PlaceLookup lookup =
        vantorel::platform::findInstancePlace(programDir.toStdString());
    return lookup.place ? QString::fromStdString(lookup.place->socketPath) : QString();
}

/// A start from `programDir` without an activation token, decided as the
/// program decides it.
StartDecision startFrom(const QString& programDir) {
    return vantorel::platform::decideStart(programDir.toStdString(), {});
}

std::string socketOf(const TempFolder& folder) {
    return serverName(folderOf(folder)).toStdString();
}

/// Leaves a socket file at `path` with nothing listening, as a program that
/// was killed leaves it.
bool leaveStaleSocket(const QString& path) {
    const int fd = vantorel::test::bindUnixSocket(QFile::encodeName(path).toStdString());
    ::close(fd);
    return fd >= 0;
}

/// A client of the running program's socket.
struct Client {
    explicit Client(const QString& name) { socket.connectToServer(name); }
    explicit Client(const std::string& name) : Client(QString::fromStdString(name)) {}
    QLocalSocket socket;
};

/// A raw client connection, for floods: connected or invalid.
UniqueFd rawConnect(const std::string& path) {
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        fd.reset();
    return fd;
}

/// True once the server has closed `fd`'s connection (reads end of file).
bool closedByServer(int fd) {
    char byte;
    return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

/// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value) : name_(name), old_(qgetenv(name)) {
        had_ = qEnvironmentVariableIsSet(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    QByteArray old_;
    bool had_ = false;
};

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void nameFollowsTheRealFolder();
    void socketIsTheUsersAlone();
    void noRuntimeFolderGivesAFolderOfTheUsersOwn();
    void longRuntimePathGivesAShorterName();
    void unwritableRuntimeFolderTurnsItOff();
    void theRequestShowsTheWindow();
    void aStartHandsOverWithItsToken();
    void tokenFromTheEnvironment_data();
    void tokenFromTheEnvironment();
    void otherBytesAreIgnored_data();
    void otherBytesAreIgnored();
    void staleSocketFileDoesNotBlockTheStart();
    void theSocketGoesWithTheProgram();
    void connectionsAreBounded();
    void failedAcceptsDoNotStopTheServer();
    void removedFilesAreMadeAgain();
    void namesTakenByOtherFilesAreTakenBack_data();
    void namesTakenByOtherFilesAreTakenBack();
    void aFolderAtTheLockPathAtStart();
    void stoppedProgramWhoseLockWasRemoved();
    void openRuntimeFolderIsNotUsed();
    void silentPeerHoldingTheLock();
    void silentPeerWithoutTheLock();
    void filesOfAnotherUserAreIgnored();
    void anotherUsersConnectionIsRefused();
};

void SingleInstanceTest::nameFollowsTheRealFolder() {
    TempFolder one;
    TempFolder two;
    const QString link = QDir::tempPath() + "/vantorel-link-" + QString::number(::getpid());
    QVERIFY(QFile::link(QString::fromStdString(one.path("")), link));
    const auto removeLink = qScopeGuard([&] { QFile::remove(link); });

    const QString name = serverName(folderOf(one));
    QCOMPARE(serverName(link), name);
    QCOMPARE(serverName(link + "/"), name);
    QVERIFY(serverName(folderOf(two)) != name);
    QCOMPARE(QFileInfo(name).absolutePath(),
             QFileInfo(qEnvironmentVariable("XDG_RUNTIME_DIR")).absoluteFilePath());
    QVERIFY(QFileInfo(name).fileName().startsWith(QStringLiteral("vantorel-%1-").arg(::getuid())));
    // The folder's SHA-256, as earlier versions named it: a start finds a
    // program of an earlier version still running.
    QCOMPARE(QFileInfo(serverName(QStringLiteral("/"))).fileName(),
             QStringLiteral("vantorel-%1-8a5edab282632443").arg(::getuid()));
}

void SingleInstanceTest::socketIsTheUsersAlone() {
    TempFolder folder;
    SingleInstance instance(startFrom(folderOf(folder)));
    QVERIFY(instance.listening());
    const QFileInfo socket(serverName(folderOf(folder)));
    QVERIFY(socket.exists());
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(socket.permissions() & others, QFileDevice::Permissions());
}

void SingleInstanceTest::noRuntimeFolderGivesAFolderOfTheUsersOwn() {
    TempFolder program;
    TempFolder temp;
    ::chmod(temp.path("").c_str(), 01777); // shared, as /tmp is
    const ScopedEnv noRuntime("XDG_RUNTIME_DIR", QByteArray());
    const ScopedEnv tmp("TMPDIR", QByteArray::fromStdString(temp.path("")));
    const std::string own = temp.path("vantorel-" + std::to_string(::getuid()));

    // Open to others when found: closed before use.
    QVERIFY(::mkdir(own.c_str(), 0755) == 0);
    {
        SingleInstance instance(startFrom(folderOf(program)));
        QVERIFY(instance.listening());
        const QString name = serverName(folderOf(program));
        QCOMPARE(QFileInfo(name).absolutePath().toStdString(), own);
        struct stat info {};
        QVERIFY(::lstat(own.c_str(), &info) == 0);
        QCOMPARE(info.st_mode & 0777, 0700u);
    }

    // A link in its place is not the user's folder.
    std::filesystem::remove_all(own);
    QVERIFY(::symlink(program.path("").c_str(), own.c_str()) == 0);
    const TempFolder home;
    const ScopedEnv cache("XDG_CACHE_HOME", QByteArray::fromStdString(home.path("")));
    const QString name = serverName(folderOf(program));
    QCOMPARE(QFileInfo(name).absolutePath().toStdString(), home.path("vantorel-run"));
}

void SingleInstanceTest::longRuntimePathGivesAShorterName() {
    TempFolder program;
    TempFolder runtime;
    const std::string deep = runtime.path(std::string(70, 'r'));
    QVERIFY(::mkdir(deep.c_str(), 0700) == 0);
    const ScopedEnv env("XDG_RUNTIME_DIR", QByteArray::fromStdString(deep));
    const QString name = serverName(folderOf(program));
    QCOMPARE(QFileInfo(name).absolutePath().toStdString(), deep);
    QVERIFY(name.toLocal8Bit().size() < qsizetype(sizeof(sockaddr_un::sun_path)));
    SingleInstance instance(startFrom(folderOf(program)));
    QVERIFY(instance.listening());

    // Too long for any name: the folder of the user's own in the temporary
    // folder serves instead.
    const std::string tooDeep = deep + "/" + std::string(100, 'r');
    QVERIFY(::mkdir(tooDeep.c_str(), 0700) == 0);
    const ScopedEnv tooLong("XDG_RUNTIME_DIR", QByteArray::fromStdString(tooDeep));
    const TempFolder temp;
    const ScopedEnv tmp("TMPDIR", QByteArray::fromStdString(temp.path("")));
    QCOMPARE(QFileInfo(serverName(folderOf(program))).absolutePath().toStdString(),
             temp.path("vantorel-" + std::to_string(::getuid())));
    SingleInstance other(startFrom(folderOf(program)));
    QVERIFY(other.listening());
}

void SingleInstanceTest::unwritableRuntimeFolderTurnsItOff() {
    TempFolder program;
    TempFolder runtime;
    ::chmod(runtime.path("").c_str(), 0500);
    const ScopedEnv env("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.path("")));
    SingleInstance instance(startFrom(folderOf(program)));
    QVERIFY(!instance.handedOver());
    QVERIFY(!instance.listening());
    ::chmod(runtime.path("").c_str(), 0700);
}

void SingleInstanceTest::theRequestShowsTheWindow() {
    TempFolder folder;
    SingleInstance instance(startFrom(folderOf(folder)));
    QVERIFY(!instance.handedOver());
    QSignalSpy shown(&instance, &SingleInstance::showRequested);

    // The request in pieces, as a stream may deliver it.
    Client client(socketOf(folder));
    QVERIFY(client.socket.waitForConnected(1000));
    client.socket.write(kRequest.left(5));
    client.socket.flush();
    QTest::qWait(50);
    client.socket.write(kRequest.mid(5).chopped(1));
    client.socket.flush();
    QTest::qWait(50);
    QCOMPARE(shown.size(), 0);
    client.socket.write("\n");
    client.socket.flush();
    QTRY_COMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).at(0).toByteArray(), QByteArray());
    QTRY_COMPARE(client.socket.bytesAvailable(), kAnswer.size());
    QCOMPARE(client.socket.readAll(), kAnswer);
    QTRY_COMPARE(client.socket.state(), QLocalSocket::UnconnectedState);

    // Each later start is answered.
    Client again(socketOf(folder));
    QVERIFY(again.socket.waitForConnected(1000));
    again.socket.write(kRequest.chopped(1) + "openbox-17-host-TIME42\n");
    QTRY_COMPARE(shown.size(), 2);
    QCOMPARE(shown.at(1).at(0).toByteArray(), QByteArray("openbox-17-host-TIME42"));
}

void SingleInstanceTest::aStartHandsOverWithItsToken() {
    TempFolder folder;
    SingleInstance instance(startFrom(folderOf(folder)));
    QSignalSpy shown(&instance, &SingleInstance::showRequested);
    // The later start blocks while it waits, so it runs beside this event loop.
    auto later = std::async(std::launch::async, [&] {
        return vantorel::platform::decideStart(folder.dir(), "token_1").kind;
    });
    QTRY_COMPARE(shown.size(), 1);
    QCOMPARE(later.get(), StartDecision::Kind::HandedOver);
    QCOMPARE(shown.at(0).at(0).toByteArray(), QByteArray("token_1"));
    QVERIFY(instance.listening());
}

void SingleInstanceTest::tokenFromTheEnvironment_data() {
    QTest::addColumn<QByteArray>("xdg");
    QTest::addColumn<QByteArray>("startupId");
    QTest::addColumn<QByteArray>("token");
    const QByteArray none;
    const QByteArray longest(255, 'a');
    QTest::newRow("neither") << none << none << QByteArray();
    QTest::newRow("Wayland's") << QByteArray("wl-1") << none << QByteArray("wl-1");
    QTest::newRow("X11's") << none << QByteArray("x-1_TIME5") << QByteArray("x-1_TIME5");
    QTest::newRow("Wayland's first")
        << QByteArray("wl-1") << QByteArray("x-1") << QByteArray("wl-1");
    QTest::newRow("an empty one does not count")
        << QByteArray("") << QByteArray("x-1") << QByteArray("x-1");
    QTest::newRow("longest") << longest << none << longest;
    QTest::newRow("too long") << longest + "a" << QByteArray("x-1") << QByteArray();
    QTest::newRow("a space") << QByteArray("a b") << none << QByteArray();
    QTest::newRow("a line end") << QByteArray("a\nb") << none << QByteArray();
    QTest::newRow("not ASCII") << QByteArray("a\xc3\xa9") << none << QByteArray();
}

void SingleInstanceTest::tokenFromTheEnvironment() {
    QFETCH(QByteArray, xdg);
    QFETCH(QByteArray, startupId);
    QFETCH(QByteArray, token);
    const ScopedEnv wayland("XDG_ACTIVATION_TOKEN", xdg);
    const ScopedEnv x11("DESKTOP_STARTUP_ID", startupId);
    QCOMPARE(QByteArray::fromStdString(vantorel::platform::activationToken()), token);
}

void SingleInstanceTest::otherBytesAreIgnored_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray line = kRequest.chopped(1); // the fixed line before the token
    QTest::newRow("other text") << QByteArray("GET / HTTP/1.0\r\n\r\n");
    QTest::newRow("request and more") << kRequest + "x";
    QTest::newRow("request twice") << kRequest + kRequest;
    QTest::newRow("request in capitals") << kRequest.toUpper();
    QTest::newRow("a NUL byte first") << QByteArray(1, '\0') + kRequest;
    QTest::newRow("request without its token's line end") << line + "abc";
    QTest::newRow("token with a space") << line + "a b\n";
    QTest::newRow("token with a control byte") << line + "a\tb\n";
    QTest::newRow("token too long") << line + QByteArray(256, 't') + "\n";
    QTest::newRow("a flood of bytes") << kRequest.chopped(1) + QByteArray(100000, 'f');
}

void SingleInstanceTest::otherBytesAreIgnored() {
    QFETCH(QByteArray, bytes);
    TempFolder folder;
    SingleInstance instance(startFrom(folderOf(folder)));
    QSignalSpy shown(&instance, &SingleInstance::showRequested);

    Client client(socketOf(folder));
    QVERIFY(client.socket.waitForConnected(1000));
    client.socket.write(bytes);
    client.socket.flush();
    // The connection ends unanswered: at once, or when the program stops
    // waiting for the rest of a request.
    QTRY_COMPARE_WITH_TIMEOUT(client.socket.state(), QLocalSocket::UnconnectedState, 10000);
    QCOMPARE(client.socket.readAll(), QByteArray());
    QCOMPARE(shown.size(), 0);
    QCOMPARE(instance.connectionCount(), 0);
}

void SingleInstanceTest::staleSocketFileDoesNotBlockTheStart() {
    TempFolder folder;
    const QString name = serverName(folderOf(folder));
    QVERIFY(leaveStaleSocket(name));
    QVERIFY(QFileInfo::exists(name));

    SingleInstance instance(startFrom(folderOf(folder)));
    QVERIFY(!instance.handedOver());
    QVERIFY(instance.listening());
    QSignalSpy shown(&instance, &SingleInstance::showRequested);
    Client client(name);
    QVERIFY(client.socket.waitForConnected(1000));
    client.socket.write(kRequest);
    QTRY_COMPARE(shown.size(), 1);
}

void SingleInstanceTest::theSocketGoesWithTheProgram() {
    TempFolder folder;
    const QString name = serverName(folderOf(folder));
    {
        SingleInstance instance(startFrom(folderOf(folder)));
        QVERIFY(QFileInfo::exists(name));
    }
    QVERIFY(!QFileInfo::exists(name));
    QVERIFY(!QFileInfo::exists(name + ".lock"));
}

void SingleInstanceTest::connectionsAreBounded() {
    TempFolder folder;
    SingleInstance instance(startFrom(folderOf(folder)));
    QSignalSpy shown(&instance, &SingleInstance::showRequested);
    const std::string name = socketOf(folder);

    // Connections that send nothing fill the bound...
    std::vector<UniqueFd> held;
    for (int i = 0; i < SingleInstance::kMaxConnections; ++i) {
        held.push_back(rawConnect(name));
        QVERIFY(held.back().valid());
    }
    QTRY_COMPARE(instance.connectionCount(), SingleInstance::kMaxConnections);
    // ...one more is closed at once, long before the wait of a served one ends...
    QElapsedTimer clock;
    clock.start();
    const UniqueFd beyond = rawConnect(name);
    QVERIFY(beyond.valid());
    QTRY_VERIFY(closedByServer(beyond.get()));
    QVERIFY(clock.elapsed() < SingleInstance::kRequestWaitMs / 2);
    QCOMPARE(instance.connectionCount(), SingleInstance::kMaxConnections);
    // ...and the held ones are dropped after the wait, after which a start is served.
    QTRY_COMPARE_WITH_TIMEOUT(instance.connectionCount(), 0, SingleInstance::kRequestWaitMs * 2);
    for (const UniqueFd& fd : held)
        QVERIFY(closedByServer(fd.get()));
    Client client(name);
    QVERIFY(client.socket.waitForConnected(1000));
    client.socket.write(kRequest);
    QTRY_COMPARE(shown.size(), 1);
}

void SingleInstanceTest::failedAcceptsDoNotStopTheServer() {
    TempFolder folder;
    SingleInstance instance(startFrom(folderOf(folder)));
    QSignalSpy shown(&instance, &SingleInstance::showRequested);
    const std::string name = socketOf(folder);

    // Out of descriptors: each connection waiting is dropped in turn.
    rlimit limit{};
    QVERIFY(::getrlimit(RLIMIT_NOFILE, &limit) == 0);
    std::vector<UniqueFd> waiting;
    for (int i = 0; i < 8; ++i)
        waiting.push_back(rawConnect(name));
    const UniqueFd probe(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    rlimit lowered = limit;
    lowered.rlim_cur = static_cast<rlim_t>(probe.get()); // no descriptor can be opened
    QVERIFY(::setrlimit(RLIMIT_NOFILE, &lowered) == 0);
    auto restore = qScopeGuard([&] { ::setrlimit(RLIMIT_NOFILE, &limit); });
    for (const UniqueFd& fd : waiting)
        QTRY_VERIFY(closedByServer(fd.get()));
    QCOMPARE(instance.connectionCount(), 0);
    QVERIFY(instance.listening());

    restore.dismiss();
    QVERIFY(::setrlimit(RLIMIT_NOFILE, &limit) == 0);
    Client client(name);
    QVERIFY(client.socket.waitForConnected(1000));
    client.socket.write(kRequest);
    QTRY_COMPARE(shown.size(), 1);
}

void SingleInstanceTest::removedFilesAreMadeAgain() {
    TempFolder folder;
    SingleInstance instance(startFrom(folderOf(folder)));
    QSignalSpy shown(&instance, &SingleInstance::showRequested);
    const std::string name = socketOf(folder);

    QVERIFY(::unlink(name.c_str()) == 0);
    QTRY_VERIFY(vantorel::platform::isOwnSocketFile(name));
    QVERIFY(::unlink((name + ".lock").c_str()) == 0);
    QTRY_VERIFY(QFileInfo::exists(QString::fromStdString(name + ".lock")));
    // The lock is the running program's again: a start hands over.
    auto later = std::async(std::launch::async,
                            [&] { return vantorel::platform::decideStart(folder.dir(), {}).kind; });
    QTRY_COMPARE(shown.size(), 1);
    QCOMPARE(later.get(), StartDecision::Kind::HandedOver);
}

void SingleInstanceTest::namesTakenByOtherFilesAreTakenBack_data() {
    QTest::addColumn<QString>("suffix");
    QTest::newRow("lock file") << QStringLiteral(".lock");
    QTest::newRow("socket") << QString();
}

void SingleInstanceTest::namesTakenByOtherFilesAreTakenBack() {
    // A folder, with something in it, put where the running program's lock
    // file or socket was: the program takes the name back once, without
    // making its socket again and again, and a start hands over.
    QFETCH(QString, suffix);
    TempFolder folder;
    SingleInstance instance(startFrom(folderOf(folder)));
    QSignalSpy shown(&instance, &SingleInstance::showRequested);
    const std::string name = socketOf(folder);
    const std::string taken = name + suffix.toStdString();

    QVERIFY(::unlink(taken.c_str()) == 0);
    QVERIFY(::mkdir(taken.c_str(), 0700) == 0);
    QVERIFY(::close(::creat((taken + "/inside").c_str(), 0600)) == 0);
    QTRY_VERIFY(suffix.isEmpty() ? vantorel::platform::isOwnSocketFile(taken)
                                 : std::filesystem::is_regular_file(taken));
    QVERIFY(instance.listening());

    // Settled: the socket stays the same file.
    struct stat before {};
    QVERIFY(::lstat(name.c_str(), &before) == 0);
    QTest::qWait(1500);
    struct stat after {};
    QVERIFY(::lstat(name.c_str(), &after) == 0);
    QCOMPARE(after.st_ino, before.st_ino);

    auto later = std::async(std::launch::async,
                            [&] { return vantorel::platform::decideStart(folder.dir(), {}).kind; });
    QTRY_COMPARE(shown.size(), 1);
    QCOMPARE(later.get(), StartDecision::Kind::HandedOver);
}

void SingleInstanceTest::aFolderAtTheLockPathAtStart() {
    // Left there with no program running: the first start takes the name
    // back and serves, rather than running on its own.
    TempFolder folder;
    const std::string lock = socketOf(folder) + ".lock";
    QVERIFY(::mkdir(lock.c_str(), 0700) == 0);
    QVERIFY(::mkdir((lock + "/inside").c_str(), 0700) == 0);
    const StartDecision start = vantorel::platform::decideStart(folder.dir(), {});
    QCOMPARE(start.kind, StartDecision::Kind::Serve);
    QVERIFY(std::filesystem::is_regular_file(lock));
}

void SingleInstanceTest::stoppedProgramWhoseLockWasRemoved() {
    // While the program runs no event (stopped, here: this thread is busy
    // deciding), its lock file is removed: a start that finds the lock free
    // but the program's socket taking connections does not make a second
    // program. Running again, the program takes its lock back and serves.
    TempFolder folder;
    SingleInstance instance(startFrom(folderOf(folder)));
    QSignalSpy shown(&instance, &SingleInstance::showRequested);
    const std::string name = socketOf(folder);
    QVERIFY(::unlink((name + ".lock").c_str()) == 0);

    const StartDecision stopped = vantorel::platform::decideStart(folder.dir(), {});
    QCOMPARE(stopped.kind, StartDecision::Kind::PeerNotAnswering);
    QVERIFY(instance.listening());

    QTRY_VERIFY(vantorel::platform::takeLock(name + ".lock").held);
    // The requests of the start that gave up are answered too, once the
    // program runs: the user asked for the window.
    QTRY_VERIFY(!shown.isEmpty());
    auto later = std::async(std::launch::async,
                            [&] { return vantorel::platform::decideStart(folder.dir(), {}).kind; });
    QTRY_VERIFY(later.wait_for(0s) == std::future_status::ready);
    QCOMPARE(later.get(), StartDecision::Kind::HandedOver);
}

void SingleInstanceTest::openRuntimeFolderIsNotUsed() {
    // A runtime folder that others may enter is no private place: the
    // program keeps out of it and leaves its mode as the user set it.
    TempFolder program;
    TempFolder runtime;
    ::chmod(runtime.path("").c_str(), 0777);
    const ScopedEnv env("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.path("")));
    const TempFolder temp;
    const ScopedEnv tmp("TMPDIR", QByteArray::fromStdString(temp.path("")));
    {
        SingleInstance instance(startFrom(folderOf(program)));
        QVERIFY(instance.listening());
        QCOMPARE(QFileInfo(serverName(folderOf(program))).absolutePath().toStdString(),
                 temp.path("vantorel-" + std::to_string(::getuid())));
    }
    struct stat info {};
    QVERIFY(::lstat(runtime.path("").c_str(), &info) == 0);
    QCOMPARE(info.st_mode & 0777, 0777u);
    QVERIFY(std::filesystem::is_empty(runtime.path("")));
}

void SingleInstanceTest::silentPeerHoldingTheLock() {
    // A program that holds the lock and accepts nothing, as a hung one.
    TempFolder folder;
    const std::string name = socketOf(folder);
    const auto lock = vantorel::platform::takeLock(name + ".lock");
    QVERIFY(lock.fd.valid());
    const UniqueFd hung = vantorel::platform::listenAt(name);
    QVERIFY(hung.valid());

    QElapsedTimer clock;
    clock.start();
    const StartDecision start = vantorel::platform::decideStart(folder.dir(), {});
    QCOMPARE(start.kind, StartDecision::Kind::PeerNotAnswering);
    QVERIFY2(clock.elapsed() < 6000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(vantorel::platform::isOwnSocketFile(name)); // left to its owner
}

void SingleInstanceTest::silentPeerWithoutTheLock() {
    // A socket that takes connections and never answers, with the lock file
    // free: a program of the folder listens there (stopped, or busy, its
    // lock file removed under it), so the start does not make a second one.
    TempFolder folder;
    const std::string name = socketOf(folder);
    const UniqueFd silent = vantorel::platform::listenAt(name);
    QVERIFY(silent.valid());
    QCOMPARE(vantorel::platform::summon(name, {}, 100ms), Summon::Silent);

    const StartDecision start = vantorel::platform::decideStart(folder.dir(), {});
    QCOMPARE(start.kind, StartDecision::Kind::PeerNotAnswering);
    QVERIFY(vantorel::platform::isOwnSocketFile(name)); // left to its owner
}

void SingleInstanceTest::filesOfAnotherUserAreIgnored() {
    if (::geteuid() != 0)
        QSKIP("giving files to another user needs root; tests/x11/desktop_test.sh covers it");
    constexpr uid_t kNobody = 65534;
    TempFolder folder;
    const std::string name = socketOf(folder);
    // Another user's socket that answers every request, and its lock.
    const UniqueFd planted = vantorel::platform::listenAt(name);
    QVERIFY(planted.valid());
    QVERIFY(::chown(name.c_str(), kNobody, kNobody) == 0);
    const auto theirLock = vantorel::platform::takeLock(name + ".lock");
    QVERIFY(::fchown(theirLock.fd.get(), kNobody, kNobody) == 0);
    QCOMPARE(vantorel::platform::summon(name, {}, 100ms), Summon::Nobody);

    SingleInstance instance(startFrom(folderOf(folder)));
    QVERIFY(!instance.handedOver());
    QVERIFY(instance.listening());
    QVERIFY(vantorel::platform::isOwnSocketFile(name));
    QSignalSpy shown(&instance, &SingleInstance::showRequested);
    auto later = std::async(std::launch::async,
                            [&] { return vantorel::platform::decideStart(folder.dir(), {}).kind; });
    QTRY_COMPARE(shown.size(), 1);
    QCOMPARE(later.get(), StartDecision::Kind::HandedOver);
}

void SingleInstanceTest::anotherUsersConnectionIsRefused() {
    if (::geteuid() != 0)
        QSKIP("connecting as another user needs root; tests/x11/desktop_test.sh covers it");
    // A runtime folder in the temporary folder: the build folder's may lie
    // in a folder that only its owner can enter.
    const TempFolder runtimeFolder;
    const ScopedEnv runtimeEnv("XDG_RUNTIME_DIR",
                               QByteArray::fromStdString(runtimeFolder.path("")));
    TempFolder folder;
    SingleInstance instance(startFrom(folderOf(folder)));
    QSignalSpy shown(&instance, &SingleInstance::showRequested);
    const std::string name = socketOf(folder);
    // Opened up for this test only, so that the other user can reach it.
    const std::string runtime =
        QFileInfo(QString::fromStdString(name)).absolutePath().toStdString();
    QVERIFY(::chmod(runtime.c_str(), 0711) == 0 && ::chmod(name.c_str(), 0666) == 0);
    const auto close = qScopeGuard([&] { ::chmod(runtime.c_str(), 0700); });

    const pid_t child = ::fork();
    if (child == 0) {
        // The other user: connects, asks, and reports whether it was answered.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const UniqueFd fd = rawConnect(name);
        if (!fd.valid())
            ::_exit(3);
        ::send(fd.get(), kRequest.data(), static_cast<std::size_t>(kRequest.size()), 0);
        pollfd ready{fd.get(), POLLIN, 0};
        char byte = 0;
        ::poll(&ready, 1, 5000);
        const ssize_t got = ::recv(fd.get(), &byte, 1, 0);
        ::_exit(got == 0 || (got < 0 && errno == ECONNRESET) ? 0 : 4);
    }
    int status = -1;
    pid_t reaped = 0;
    QTRY_VERIFY(reaped == child || (reaped = ::waitpid(child, &status, WNOHANG)) == child);
    QCOMPARE(WEXITSTATUS(status), 0); // closed unanswered
    QCOMPARE(shown.size(), 0);
}

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "singleinstance_test.moc"
