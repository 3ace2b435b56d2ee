/*
 * Checks how starts of the program find each other through a lock and a local socket, and which
 * folder may hold the two. Several SingleInstance objects on one temporary folder stand for
 * several starts. What start() returns and how often activationRequested fires show who runs and
 * who handed over. The folder tests swap environment variables for their own length. Cases with a
 * second account need root and are skipped without it; one of them forks a child that listens as
 * that account.
 */
#include "app/SingleInstance.h"

#include "support/InstanceFixtures.h"
#include "support/OtherUser.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Serves as both the user and the group number of the other account.
constexpr uid_t nobody = 65534;

// Changes environment variables for one scope and puts them back in the destructor, also when a
// failed check returns early from the test. A null value unsets the variable, while an empty one
// that is not null sets it to an empty string.
struct ScopedEnvironment
{
    explicit ScopedEnvironment(std::initializer_list<std::pair<const char*, QByteArray>> values)
    {
        for (const auto& [name, value] : values) {
            saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }
    ~ScopedEnvironment()
    {
        for (const auto& [name, value, wasSet] : saved) {
            // An unset variable and an empty one both read as empty, so the flag decides between
            // setting and unsetting.
            if (wasSet)
                qputenv(name, value);
            else
                qunsetenv(name);
        }
    }
    struct Saved
    {
        // A pointer, not a copy: callers pass string literals, which outlive the object.
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    QList<Saved> saved;
};

// What lies at the per-user path before the folder is chosen: nothing, another account's folder, a
// symbolic link, or the user's own folder with mode 0755.
enum class PerUserFolder { absent, others, link, openToOthers };
// The expected result; none stands for an empty path.
enum class Chosen { runtime, perUser, none };

} // namespace

// A second start hands the request for the window to the running instance, and to nobody else.
class SingleInstanceTest : public QObject
{
    Q_OBJECT

private slots:
    void secondStartHandsOverToTheFirst_data()
    {
        QTest::addColumn<bool>("crashedBefore");
        QTest::newRow("clean folder") << false;
        QTest::newRow("lock and socket left by a crashed instance") << true;
    }

    void secondStartHandsOverToTheFirst()
    {
        QFETCH(bool, crashedBefore);
        QTemporaryDir own;
        SingleInstance first(own.path());
        if (crashedBefore)
            QVERIFY(leaveCrashedInstance(first));
        QCOMPARE(first.start(), SingleInstance::Start::first);
        QSignalSpy asked(&first, &SingleInstance::activationRequested);

        SingleInstance second(own.path());
        QCOMPARE(second.start(), SingleInstance::Start::handedOver);
        // The first instance may learn of the request only when its events are processed, so the
        // count is waited for.
        QTRY_COMPARE(asked.count(), 1);
        // A third start shows that the first still listens after serving one request.
        SingleInstance third(own.path());
        QCOMPARE(third.start(), SingleInstance::Start::handedOver);
        QTRY_COMPARE(asked.count(), 2);
    }

    // Where the session's runtime folder is not the user's own, the lock and socket go to a per-user
    // folder made for them, and never to one another account could have made or reach.
    void theFolderIsTheUsersOwn_data()
    {
        QTest::addColumn<bool>("runtimeIsOwn");
        QTest::addColumn<PerUserFolder>("perUser");
        QTest::addColumn<Chosen>("chosen");
        QTest::newRow("runtime folder") << true << PerUserFolder::absent << Chosen::runtime;
        QTest::newRow("runtime folder another's: made") << false << PerUserFolder::absent << Chosen::perUser;
        QTest::newRow("per-user folder another's") << false << PerUserFolder::others << Chosen::none;
        QTest::newRow("per-user folder a link") << false << PerUserFolder::link << Chosen::none;
        QTest::newRow("per-user folder open") << false << PerUserFolder::openToOthers << Chosen::none;
    }

    void theFolderIsTheUsersOwn()
    {
        QFETCH(bool, runtimeIsOwn);
        QFETCH(PerUserFolder, perUser);
        QFETCH(Chosen, chosen);
        if (::geteuid() != 0 && !runtimeIsOwn)
            QSKIP("Making another account's folder needs root.");
        QTemporaryDir temporary;
        const QDir tmp(temporary.path());
        const QString runtime = tmp.filePath(QStringLiteral("run"));
        QVERIFY(tmp.mkdir(QStringLiteral("run")));
        // The mode mkdir() gives depends on the umask, so owner-only access is set explicitly.
        QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Qt's own stand-in when no runtime folder is named, here taken by another account.
        const QString standIn =
            tmp.filePath(QStringLiteral("runtime-") + QString::fromLocal8Bit(getpwuid(getuid())->pw_name));
        const QString made = tmp.filePath(QStringLiteral("brimlora-%1").arg(::getuid()));
        if (!runtimeIsOwn) {
            QVERIFY(tmp.mkdir(QFileInfo(standIn).fileName()));
            QCOMPARE(::chown(QFile::encodeName(standIn).constData(), nobody, nobody), 0);
            // With mode 0700 the owner is the one thing wrong with this folder, so ownership alone
            // must rule it out.
            QCOMPARE(::chmod(QFile::encodeName(standIn).constData(), 0700), 0);
        }
        switch (perUser) {
        case PerUserFolder::absent:
            break;
        case PerUserFolder::others:
            QCOMPARE(::mkdir(QFile::encodeName(made).constData(), 0700), 0);
            QCOMPARE(::chown(QFile::encodeName(made).constData(), nobody, nobody), 0);
            break;
        case PerUserFolder::link:
            // The link leads to a folder that would be acceptable by itself, so this row fails if
            // the link is followed instead of examined.
            QVERIFY(QFile::link(runtime, made));
            break;
        case PerUserFolder::openToOthers:
            QCOMPARE(::mkdir(QFile::encodeName(made).constData(), 0755), 0);
            // mkdir() applies the umask, and one of 077 would leave 0700. chmod() makes the folder
            // open to others whatever the umask is.
            QCOMPARE(::chmod(QFile::encodeName(made).constData(), 0755), 0);
            break;
        }

        const ScopedEnvironment environment{
            {"XDG_RUNTIME_DIR", runtimeIsOwn ? QFile::encodeName(runtime) : QByteArray()},
            {"TMPDIR", QFile::encodeName(temporary.path())}};
        const QString found = SingleInstance::defaultFolder();
        switch (chosen) {
        case Chosen::runtime:
            QCOMPARE(found, runtime);
            break;
        case Chosen::perUser: {
            QCOMPARE(found, made);
            struct stat info
            {
            };
            // lstat() describes a link itself, not its target, so a link at this path would fail
            // the directory check.
            QCOMPARE(::lstat(QFile::encodeName(made).constData(), &info), 0);
            QVERIFY(S_ISDIR(info.st_mode));
            QCOMPARE(info.st_uid, ::getuid());
            // The mask drops the file type but keeps the set-id and sticky bits, so the mode has
            // to be exactly 0700.
            QCOMPARE(info.st_mode & 07777, mode_t(0700));
            break;
        }
        case Chosen::none: {
            QVERIFY(found.isEmpty());
            // Without a folder there is no socket name, and the start goes on alone: neither first
            // nor handed over.
            SingleInstance instance(found);
            QVERIFY(instance.socketName().isEmpty());
            QCOMPARE(instance.start(), SingleInstance::Start::alone);
            break;
        }
        }
        if (!found.isEmpty()) {
            SingleInstance instance(found);
            // Qt puts a local socket with a plain name into the shared temporary folder, so the
            // name has to be a full path inside the chosen one.
            QVERIFY(QDir::isAbsolutePath(instance.socketName()));
            QCOMPARE(QFileInfo(instance.socketName()).absolutePath(), found);
        }
    }

    // A listener of another account (only root can put one into this user's folder) hears nothing.
    void noHandOverToAnotherAccount()
    {
        if (::geteuid() != 0)
            QSKIP("Listening as another account needs root.");
        QTemporaryDir own;
        // The child cannot write to the user's own folder, so it binds its socket in this open one
        // and the parent moves the socket afterwards.
        QTemporaryDir shared;
        QVERIFY(QFile::setPermissions(shared.path(), QFileDevice::Permissions(0x7777)));
        allowTraversal(shared.path().toStdString());
        SingleInstance instance(own.path());
        const QByteArray bound = QFile::encodeName(QDir(shared.path()).filePath(QStringLiteral("listener")));

        // Tells the parent that the child is listening; renaming the socket before that could find
        // no file.
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            // Groups go first and the user last, since after setuid() the process may no longer
            // change the others. The child leaves through _exit(), which skips destructors that
            // would delete the parent's temporary folders.
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                ::_exit(200);
            const int server = listenAt(bound);
            if (server < 0 || ::write(ready[1], "r", 1) != 1)
                ::_exit(201);
            pollfd waiting{server, POLLIN, 0};
            if (::poll(&waiting, 1, 5000) != 1)
                ::_exit(0); // nobody connected
            const int client = ::accept(server, nullptr, nullptr);
            // The exit status is the number of bytes heard, at most 64, so it cannot be mistaken
            // for 200 or 201. A connection that sends nothing counts as 0 and passes.
            char heard[64];
            pollfd reading{client, POLLIN, 0};
            ssize_t got = 0;
            if (::poll(&reading, 1, 1000) == 1)
                got = ::read(client, heard, sizeof heard);
            ::_exit(int(std::max<ssize_t>(got, 0)));
        }
        ::close(ready[1]);
        char signal = 0;
        // Blocks until the child is ready. The parent has closed its own write end, so if the
        // child dies early the read returns 0 and the test fails instead of hanging.
        QCOMPARE(::read(ready[0], &signal, 1), ssize_t(1));
        ::close(ready[0]);
        // Renaming moves the socket file while its listener goes on behind it, still owned by the
        // other account.
        QCOMPARE(::rename(bound.constData(), QFile::encodeName(instance.socketName()).constData()), 0);
        // The lock is taken, as by a running instance, so the start looks for its listener.
        QLockFile held(instance.lockName());
        QVERIFY(held.tryLock(0));

        QCOMPARE(instance.start(), SingleInstance::Start::alone);
        int status = -1;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    // A client that floods, sends too long a line or says nothing is dropped, and the instance still
    // answers the next start.
    void badClientsAreDropped_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("flood without a newline") << QByteArray(64 << 10, 'x');
        // The line ends in what looks like a request, but at 104 characters before the newline it
        // must not count as one.
        QTest::newRow("line longer than a request") << QByteArray(100, 'x') + "show\n";
        QTest::newRow("silent") << QByteArray();
    }

    void badClientsAreDropped()
    {
        QFETCH(QByteArray, sent);
        QTemporaryDir own;
        SingleInstance first(own.path());
        QCOMPARE(first.start(), SingleInstance::Start::first);
        QSignalSpy asked(&first, &SingleInstance::activationRequested);

        QLocalSocket client;
        client.connectToServer(first.socketName());
        QVERIFY(client.waitForConnected(2000));
        // The flood goes on for as long as the connection lasts.
        QTimer sending;
        connect(&sending, &QTimer::timeout, &client, [&] {
            // Tops up only when less than one payload is waiting, so the backlog stays bounded. In
            // the silent row the size is 0 and 0 < 0 is false, so nothing is written.
            if (client.bytesToWrite() < sent.size())
                client.write(sent);
        });
        sending.start(5);
        QTRY_COMPARE_WITH_TIMEOUT(client.state(), QLocalSocket::UnconnectedState, 5000);
        // Being dropped is not enough: none of the clients may have raised the window on the way.
        QCOMPARE(asked.count(), 0);

        SingleInstance second(own.path());
        QCOMPARE(second.start(), SingleInstance::Start::handedOver);
        QTRY_COMPARE(asked.count(), 1);
    }
};

// A QCoreApplication is enough for the sockets and timers, so no display is needed.
QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
