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
    // No socket options: with them Qt binds elsewhere and renames the socket into place, over a running
    // instance's. The runtime folder is the user's own already.
    if (server_.listen(name_))
        return true;
    if (server_.serverError() != QAbstractSocket::AddressInUseError)
        return false;
    // Taken since handOver() found nobody: an instance that started at the same moment answers now; a
    // socket file that nobody answers is a dead instance's.
    QLocalSocket probe;
    probe.connectToServer(name_);
    if (probe.waitForConnected(handOverTimeoutMs))
        return false;
    return QLocalServer::removeServer(name_) && server_.listen(name_);
}
