#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// One instance per user: the first start listens on a socket in the user's runtime folder; a later start
// connects to it, asks the running instance to show its window and exits.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(QString name = defaultName(), QObject* parent = nullptr);

    // The socket's path in the user's runtime folder.
    static QString defaultName();

    // True when a running instance took the request to show its window; this start then has nothing to do.
    bool handOver();
    // Takes the name for this instance, replacing a socket that a crashed instance left behind; false
    // when it cannot be taken, or when another instance took it first.
    bool listen();

signals:
    // A later start asked for the window.
    void activationRequested();

private:
    QString name_;
    QLocalServer server_;
};
