/*
 * Plays several program starts inside one process, each as its own SingleInstance object on the
 * same name in a temporary folder. The order is the one a start follows: handOver() first, and
 * listen() only when nobody has answered.
 */
#include "app/SingleInstance.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// A second start hands the request for the window to the running instance.
class SingleInstanceTest : public QObject
{
    Q_OBJECT

    QTemporaryDir runtime;
    QString name() const { return runtime.filePath(QStringLiteral("instance")); }

private slots:
    void secondStartHandsOverToTheFirst_data()
    {
        QTest::addColumn<bool>("staleSocket");
        QTest::newRow("clean runtime folder") << false;
        QTest::newRow("socket left by a crashed instance") << true;
    }

    void secondStartHandsOverToTheFirst()
    {
        QFETCH(bool, staleSocket);
        if (staleSocket) {
            QFile left(name());
            // An ordinary file under the name is enough to block it; closing leaves it on disk,
            // and first.listen() has to succeed all the same.
            QVERIFY(left.open(QIODevice::WriteOnly));
        }
        SingleInstance first(name());
        QVERIFY(!first.handOver());
        QVERIFY(first.listen());
        QSignalSpy asked(&first, &SingleInstance::activationRequested);
        // A start that comes between the other's two looks does not take the live instance's name.
        SingleInstance rival(name());
        QVERIFY(!rival.listen());

        SingleInstance second(name());
        QVERIFY(second.handOver());
        // The request arrives through the event loop, so the count is awaited. The third start
        // shows that the instance goes on listening after one request.
        QTRY_COMPARE(asked.count(), 1);
        SingleInstance third(name());
        QVERIFY(third.handOver());
        QTRY_COMPARE(asked.count(), 2);
    }

    void theNameLiesInTheRuntimeFolder()
    {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        QVERIFY(SingleInstance::defaultName().startsWith(folder + QLatin1Char('/')));
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
