// The local socket of one running program per folder: its name, who may use
// it, what it takes as a request, and a socket file left by a program that
// ended. Handing over between two real processes is tested in
// tests/x11/desktop_test.sh.

#include "platform/singleinstance.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using vantorel::platform::SingleInstance;
using vantorel::test::TempFolder;

namespace {

QString folderOf(const TempFolder& folder) {
    return QString::fromStdString(folder.dir());
}

/// Leaves a socket file at `path` with nothing listening, as a program that
/// was killed leaves it.
bool leaveStaleSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    std::copy(bytes.begin(), bytes.end(), address.sun_path);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

/// A client of the running program's socket.
struct Client {
    explicit Client(const QString& name) { socket.connectToServer(name); }
    QLocalSocket socket;
};

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void nameFollowsTheRealFolder();
    void socketIsTheUsersAlone();
    void theRequestShowsTheWindow();
    void otherBytesAreIgnored_data();
    void otherBytesAreIgnored();
    void staleSocketFileDoesNotBlockTheStart();
    void theSocketGoesWithTheProgram();
};

void SingleInstanceTest::nameFollowsTheRealFolder() {
    TempFolder one;
    TempFolder two;
    const QString link = QDir::tempPath() + "/vantorel-link-" + QString::number(::getpid());
    QVERIFY(QFile::link(QString::fromStdString(one.path("")), link));
    const auto removeLink = qScopeGuard([&] { QFile::remove(link); });

    const QString name = SingleInstance::serverName(folderOf(one));
    QCOMPARE(SingleInstance::serverName(link), name);
    QCOMPARE(SingleInstance::serverName(link + "/"), name);
    QVERIFY(SingleInstance::serverName(folderOf(two)) != name);
    QCOMPARE(QFileInfo(name).absolutePath(),
             QFileInfo(qEnvironmentVariable("XDG_RUNTIME_DIR")).absoluteFilePath());
    QVERIFY(QFileInfo(name).fileName().startsWith(QStringLiteral("vantorel-%1-").arg(::getuid())));
}

void SingleInstanceTest::socketIsTheUsersAlone() {
    TempFolder folder;
    SingleInstance instance(folderOf(folder));
    QVERIFY(instance.listening());
    const QFileInfo socket(SingleInstance::serverName(folderOf(folder)));
    QVERIFY(socket.exists());
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(socket.permissions() & others, QFileDevice::Permissions());
}

void SingleInstanceTest::theRequestShowsTheWindow() {
    TempFolder folder;
    SingleInstance instance(folderOf(folder));
    QVERIFY(!instance.handedOver());
    QSignalSpy shown(&instance, &SingleInstance::showRequested);

    // The request in two pieces, as a stream may deliver it.
    const QByteArray request(SingleInstance::kShowRequest);
    Client client(SingleInstance::serverName(folderOf(folder)));
    QVERIFY(client.socket.waitForConnected(1000));
    client.socket.write(request.left(5));
    client.socket.flush();
    QTest::qWait(50);
    QCOMPARE(shown.size(), 0);
    client.socket.write(request.mid(5));
    client.socket.flush();
    QTRY_COMPARE(shown.size(), 1);
    QTRY_COMPARE(client.socket.bytesAvailable(), qint64(sizeof SingleInstance::kShownAnswer - 1));
    QCOMPARE(client.socket.readAll(), QByteArray(SingleInstance::kShownAnswer));
    QTRY_COMPARE(client.socket.state(), QLocalSocket::UnconnectedState);

    // Each later start is answered.
    Client again(SingleInstance::serverName(folderOf(folder)));
    QVERIFY(again.socket.waitForConnected(1000));
    again.socket.write(request);
    QTRY_COMPARE(shown.size(), 2);
}

void SingleInstanceTest::otherBytesAreIgnored_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray request(SingleInstance::kShowRequest);
    QTest::newRow("other text") << QByteArray("GET / HTTP/1.0\r\n\r\n");
    QTest::newRow("request and more") << request + "x";
    QTest::newRow("request twice") << request + request;
    QTest::newRow("request in capitals") << request.toUpper();
    QTest::newRow("a NUL byte first") << QByteArray(1, '\0') + request;
    QTest::newRow("request without its line end") << request.chopped(1);
}

void SingleInstanceTest::otherBytesAreIgnored() {
    QFETCH(QByteArray, bytes);
    TempFolder folder;
    SingleInstance instance(folderOf(folder));
    QSignalSpy shown(&instance, &SingleInstance::showRequested);

    Client client(SingleInstance::serverName(folderOf(folder)));
    QVERIFY(client.socket.waitForConnected(1000));
    client.socket.write(bytes);
    client.socket.flush();
    // The connection ends unanswered: at once, or when the program stops
    // waiting for the rest of a request.
    QTRY_COMPARE_WITH_TIMEOUT(client.socket.state(), QLocalSocket::UnconnectedState, 10000);
    QCOMPARE(client.socket.readAll(), QByteArray());
    QCOMPARE(shown.size(), 0);
}

void SingleInstanceTest::staleSocketFileDoesNotBlockTheStart() {
    TempFolder folder;
    const QString name = SingleInstance::serverName(folderOf(folder));
    QVERIFY(leaveStaleSocket(name));
    QVERIFY(QFileInfo::exists(name));

    SingleInstance instance(folderOf(folder));
    QVERIFY(!instance.handedOver());
    QVERIFY(instance.listening());
    QSignalSpy shown(&instance, &SingleInstance::showRequested);
    Client client(name);
    QVERIFY(client.socket.waitForConnected(1000));
    client.socket.write(SingleInstance::kShowRequest);
    QTRY_COMPARE(shown.size(), 1);
}

void SingleInstanceTest::theSocketGoesWithTheProgram() {
    TempFolder folder;
    const QString name = SingleInstance::serverName(folderOf(folder));
    {
        SingleInstance instance(folderOf(folder));
        QVERIFY(QFileInfo::exists(name));
    }
    QVERIFY(!QFileInfo::exists(name));
    QVERIFY(!QFileInfo::exists(name + ".lock"));
}

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "singleinstance_test.moc"
