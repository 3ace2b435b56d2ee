#include "app/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {
const QByteArray showRequest = "show\n";
// A running instance answers a local socket at once; a longer wait means there is none worth waiting for.
constexpr int handOverTimeoutMs = 2000;
} // namespace

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), name_(std::move(name))
{
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine())
                    return;
                if (socket->readLine() == showRequest)
                    emit activationRequested();
                socket->disconnectFromServer();
            });
        }
    });
}

QString SingleInstance::defaultName()
{
    // Qt falls back to a private folder of its own when the session names no runtime folder.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(folder).filePath(QStringLiteral("brimlora-instance"));
}

bool SingleInstance::handOver()
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(handOverTimeoutMs))
        return false;
    socket.write(showRequest);
    // Once in the socket's buffer the request reaches the running instance, even after this one exits.
    return socket.waitForBytesWritten(handOverTimeoutMs);
}

bool SingleInstance::listen()
{
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (server_.listen(name_))
        return true;
    // Nobody answered handOver(), so a socket file left there is a dead instance's.
    if (server_.serverError() == QAbstractSocket::AddressInUseError && QLocalServer::removeServer(name_))
        return server_.listen(name_);
    return false;
}
