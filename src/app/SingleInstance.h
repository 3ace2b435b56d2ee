#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalSocket;

// One instance per user. A lock in a folder only this user can reach decides which start runs; only the
// holder listens on the socket beside it. A later start hands the request for the window to the
// listener, once the kernel says it runs as this same user, and exits.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Start {
        first,      // this start holds the lock and listens
        handedOver, // a running instance took the request; this start has nothing to do
        alone,      // no private folder, or no answer to be trusted: runs without handing over or listening
    };

    // The folder holds the lock and the socket; an empty one means none could be had.
    explicit SingleInstance(QString folder = defaultFolder(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // The user's runtime folder when it is private, else a per-user folder below the temporary folder,
    // made and checked here; empty when neither is private.
    static QString defaultFolder();

    QString socketName() const;
    QString lockName() const;

    Start start();

signals:
    // A later start asked for the window.
    void activationRequested();

private:
    enum class HandOver { delivered, nobodyListens, stranger };
    HandOver handOver();
    void serve(QLocalSocket* socket);

    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
};
