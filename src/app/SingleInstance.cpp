#include "app/SingleInstance.h"

#include "platform/PrivateFolder.h"
#include "platform/Services.h"
#include "platform/SocketPeer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

namespace {

const QByteArray showRequest = "show\n";
// A request is one short line; a client that sends more before a newline, or falls silent for a second
// before it, is dropped before it costs memory or a connection for long.
constexpr qint64 longestRequest = 64;
constexpr int silentClientMs = 1000;
// A running instance answers a local socket at once; a longer wait means there is none worth waiting for.
constexpr int handOverTimeoutMs = 2000;
// A start that finds the lock taken waits this long for its holder to listen (it takes the lock just
// before it listens, so this is only the case of two starts at the same moment).
constexpr int holderListensWithinMs = 5000;
constexpr int retryEveryMs = 20;

bool isPrivate(const QString& folder)
{
    return QDir::isAbsolutePath(folder) && platform::isPrivateFolder(QFile::encodeName(folder).toStdString());
}

} // namespace

SingleInstance::SingleInstance(QString folder, QObject* parent) : QObject(parent), folder_(std::move(folder))
{
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection())
            serve(socket);
    });
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultFolder()
{
    // Qt answers nothing when the session's runtime folder is not the user's own.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && isPrivate(runtime))
        return runtime;
    const QString own =
        QDir(QDir::tempPath()).filePath(QStringLiteral("brimlora-%1").arg(platform::services().userId()));
    if (QDir::isAbsolutePath(own) && platform::makePrivateFolder(QFile::encodeName(own).toStdString()))
        return own;
    return {};
}

QString SingleInstance::socketName() const
{
    return folder_.isEmpty() ? QString() : QDir(folder_).filePath(QStringLiteral("brimlora-instance"));
}

QString SingleInstance::lockName() const
{
    return folder_.isEmpty() ? QString() : QDir(folder_).filePath(QStringLiteral("brimlora-instance.lock"));
}

SingleInstance::Start SingleInstance::start()
{
    if (folder_.isEmpty()) {
        qWarning("No private folder for the single-instance lock; this start runs on its own.");
        return Start::alone;
    }
    lock_ = std::make_unique<QLockFile>(lockName());
    // Only a holder that is gone makes the lock stale, never its age: a long-running instance keeps it.
    lock_->setStaleLockTime(0);
    const QDeadlineTimer patience(holderListensWithinMs);
    for (;;) {
        if (lock_->tryLock(0)) {
            // Only the holder touches the socket: what is there now a crashed instance left.
            QLocalServer::removeServer(socketName());
            if (!server_.listen(socketName()))
                qWarning("Cannot listen on %s: %s", qPrintable(socketName()),
                         qPrintable(server_.errorString()));
            return Start::first;
        }
        if (lock_->error() != QLockFile::LockFailedError)
            return Start::alone;
        switch (handOver()) {
        case HandOver::delivered:
            return Start::handedOver;
        case HandOver::stranger:
            return Start::alone;
        case HandOver::nobodyListens:
            break;
        }
        if (patience.hasExpired())
            return Start::alone;
        QThread::msleep(retryEveryMs);
    }
}

SingleInstance::HandOver SingleInstance::handOver()
{
    QLocalSocket socket;
    socket.connectToServer(socketName());
    if (!socket.waitForConnected(handOverTimeoutMs))
        return HandOver::nobodyListens;
    // The folder is this user's, but root may still have put a listener of another account there.
    const std::optional<uint32_t> peer = platform::socketPeerUserId(socket.socketDescriptor());
    if (!peer || *peer != platform::services().userId())
        return HandOver::stranger;
    socket.write(showRequest);
    // Once in the socket's buffer the request reaches the running instance, even after this one exits.
    return socket.waitForBytesWritten(handOverTimeoutMs) ? HandOver::delivered : HandOver::nobodyListens;
}

void SingleInstance::serve(QLocalSocket* socket)
{
    const auto drop = [socket] {
        socket->abort();
        socket->deleteLater();
    };
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto* silence = new QTimer(socket);
    silence->setSingleShot(true);
    connect(silence, &QTimer::timeout, socket, drop);
    silence->start(silentClientMs);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, silence, drop] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > longestRequest)
                drop();
            else
                silence->start(silentClientMs);
            return;
        }
        if (socket->readLine(longestRequest + 1) == showRequest)
            emit activationRequested();
        drop();
    });
}
