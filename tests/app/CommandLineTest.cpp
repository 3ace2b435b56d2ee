#include "app/SingleInstance.h"
#include "support/InstanceFixtures.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The built program, started as a user starts it (offscreen, in a home and runtime folder of its own).
class CommandLineTest : public QObject
{
    Q_OBJECT

    QTemporaryDir home;

    QProcessEnvironment environment(const QString& runtime) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        return env;
    }

    void start(QProcess& process, const QStringList& arguments, const QString& runtime = {}) const
    {
        process.setProcessEnvironment(environment(runtime.isEmpty() ? home.path() : runtime));
        process.start(QStringLiteral(BRIMLORA_BINARY), arguments);
        QVERIFY(process.waitForStarted());
    }

private slots:
    void initTestCase() { QVERIFY(QDir(home.path()).mkpath(QStringLiteral("config"))); }

    // Each ends by itself, before any window and without a display.
    void optionsPrintAndExit_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage:"
                                << "";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << "--version"
                            << "";
        QTest::newRow("--help-all lists Qt's options")
            << QStringList{"--help-all"} << 0 << "--platform <name>"
            << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "Brimlora 0.1\n"
                                   << "";
        QTest::newRow("after a Qt option")
            << QStringList{"-platform", "offscreen", "--version"} << 0 << "Brimlora 0.1\n"
            << "";
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 2 << ""
                                        << "Unknown option 'frobnicate'.";
        QTest::newRow("unknown option prints the usage") << QStringList{"-x"} << 2 << ""
                                                         << "Usage:";
    }

    void optionsPrintAndExit()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess process;
        // Nothing to show on: a program that made its application object first would abort.
        QProcessEnvironment headless = environment(home.path());
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            headless.remove(QString::fromLatin1(name));
        process.setProcessEnvironment(headless);
        process.start(QStringLiteral(BRIMLORA_BINARY), arguments);
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), status);
        const QString printed = QString::fromLocal8Bit(process.readAllStandardOutput());
        const QString complained = QString::fromLocal8Bit(process.readAllStandardError());
        QVERIFY2(printed.contains(out), qPrintable(printed));
        QVERIFY2(complained.contains(err), qPrintable(complained));
        QCOMPARE(printed.isEmpty(), out.isEmpty());
    }

    // A second start finds the first running, hands over and ends with status 0; the first runs on.
    void secondStartHandsOverAndExits()
    {
        QProcess first;
        start(first, {});
        // The file shows that the first process has taken the name. Started earlier, the second
        // might find nobody and become the running instance itself.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home.filePath(QStringLiteral("brimlora-instance"))), 20000);

        QProcess second;
        start(second, {});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);

        // Only the end is awaited; the status after a terminate request is not compared.
        first.terminate();
        QVERIFY(first.waitForFinished(20000));
    }

    // After a crash two starts at the same moment find the dead instance's lock and socket: one of them
    // takes over and runs, the other hands over to it and ends.
    void twoStartsAtOnceAfterACrashMakeOneInstance()
    {
        QTemporaryDir runtime;
        QVERIFY(leaveCrashedInstance(SingleInstance(runtime.path())));
        QProcess one;
        QProcess other;
        start(one, {}, runtime.path());
        start(other, {}, runtime.path());
        QTRY_VERIFY_WITH_TIMEOUT(one.state() == QProcess::NotRunning || other.state() == QProcess::NotRunning,
                                 20000);
        QProcess& ended = one.state() == QProcess::NotRunning ? one : other;
        QProcess& running = &ended == &one ? other : one;
        QCOMPARE(ended.exitStatus(), QProcess::NormalExit);
        QCOMPARE(ended.exitCode(), 0);
        // The one that runs on took the request: a third start hands over too.
        QProcess third;
        start(third, {}, runtime.path());
        QVERIFY(third.waitForFinished(20000));
        QCOMPARE(third.exitCode(), 0);
        QCOMPARE(running.state(), QProcess::Running);

        running.terminate();
        QVERIFY(running.waitForFinished(20000));
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
