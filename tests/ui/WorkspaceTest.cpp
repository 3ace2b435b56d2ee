/*
 * Runs the Workspace functions with their hooks swapped for lambdas that record each request and
 * give a chosen answer, then checks what was asked, in which order, and whether a notice was sent.
 * init() saves the hooks and cleanup() puts them back, so a test may replace them freely. Two
 * tests call the system hooks instead: one against a file manager on a private bus, the other
 * against a small xdg-open script. The bus is started in initTestCase(), which sets its address in
 * the environment before a test connects.
 */
#include "ui/components/Workspace.h"

#include "platform/Services.h"
#include "support/TemporaryHome.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Plays the desktop's file manager on a private bus.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    // Stays empty until a call arrives, which is what the row without a service expects.
    QStringList shown;
public slots:
    // Exported over the bus by registerObject, so the name and the two parameters, a string list
    // and a string, must match what a caller of the interface sends.
    void ShowItems(const QStringList& uris, const QString&) { shown = uris; }
};

// The desktop hand-offs: settings links tried in order, reveal falling back from the file manager's
// selection to the folder, and a file manager that cannot be reached announced.
class WorkspaceTest : public QObject
{
    Q_OBJECT

    Workspace::Hooks saved;
    // Not running when no dbus-daemon is installed; the test that needs the bus looks at this
    // state and skips.
    QProcess bus;
    // Holds both the bus configuration and the socket the daemon listens on.
    QTemporaryDir busFolder;
    // Requests to openUrl in the order they came; the position of each one picks its answer.
    std::vector<QUrl> asked;
    std::vector<QUrl> shown;
    std::vector<QUrl> folders;

    // The desktop opens the URLs at these positions of what it is asked for.
    void answer(std::vector<bool> opens)
    {
        // The list is captured by value because the hook outlives this call. Positions past its
        // end are refused: with {false, true} the first URL fails and the second opens, and with
        // an empty list none opens.
        Workspace::hooks().openUrl = [this, opens](const QUrl& url) {
            asked.push_back(url);
            const size_t index = asked.size() - 1;
            return index < opens.size() && opens[index];
        };
    }

    void fileManager(bool selects, bool opensFolders)
    {
        // Both fakes answer before they return, so a test can check the outcome right after the
        // call without waiting.
        Workspace::hooks().showItem = [this, selects](const QUrl& file, Workspace::Answer done) {
            shown.push_back(file);
            done(selects);
        };
        Workspace::hooks().openFolder = [this, opensFolders](const QUrl& folder, Workspace::Answer done) {
            folders.push_back(folder);
            done(opensFolders);
        };
    }

private slots:
    // A session bus of the test's own, with no services to start, so no real file manager can answer.
    void initTestCase()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        // Leaves the process unstarted without failing, so the tests that do not need a bus still
        // run.
        if (daemon.isEmpty())
            return;
        QFile config(busFolder.filePath(QStringLiteral("bus.conf")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                     "\"http://www.freedesktop.org/standards/dbus/1.0/"
                     "busconfig.dtd\">\n<busconfig><type>session</type><auth>EXTERNAL</auth>"
                     "<listen>unix:dir=" +
                     busFolder.path().toUtf8() +
                     "</listen><policy context=\"default\">"
                     "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow "
                     "own=\"*\"/></policy></busconfig>\n");
        // Closing flushes the text, which the daemon reads as soon as it starts.
        config.close();
        // With --nofork the daemon stays this process's child, so kill() reaches it;
        // --print-address writes the address of the new bus to its output.
        bus.start(daemon, {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                           QStringLiteral("--print-address")});
        QVERIFY(bus.waitForReadyRead(10000));
        // Must come before the first sessionBus() call, since Qt connects then and keeps that
        // connection. The line read ends in a newline, which trimmed() removes.
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.readLine().trimmed());
    }
    void cleanupTestCase()
    {
        // Members are destroyed in reverse order, so busFolder goes before bus; stopping the
        // daemon and waiting here ends it while its folder still exists. Without a started daemon
        // both calls do nothing.
        bus.kill();
        bus.waitForFinished();
    }

    void init()
    {
        saved = Workspace::hooks();
        asked.clear();
        shown.clear();
        folders.clear();
        // A test that expects links installs its own hook over this one; in the others a URL
        // opened by mistake fails the test.
        Workspace::hooks().openUrl = [](const QUrl&) -> bool {
            QTest::qFail("no link", __FILE__, __LINE__);
            return false;
        };
    }
    void cleanup() { Workspace::hooks() = saved; }

    void triesTheLinksThenTheApplication_data()
    {
        QTest::addColumn<bool>("fullDiskAccess");
        QTest::addColumn<std::vector<bool>>("opens");
        // Counts all requests, the application included: when nothing opens, two links and then
        // the application make 3.
        QTest::addColumn<int>("tried");
        QTest::addColumn<bool>("applicationAsked");
        for (bool fullDiskAccess : {true, false}) {
            const char* pane = fullDiskAccess ? "full disk access" : "login items";
            QTest::addRow("%s: first opens", pane) << fullDiskAccess << std::vector<bool>{true} << 1 << false;
            QTest::addRow("%s: second opens", pane)
                << fullDiskAccess << std::vector<bool>{false, true} << 2 << false;
            QTest::addRow("%s: none opens", pane) << fullDiskAccess << std::vector<bool>{} << 3 << true;
        }
    }

    void triesTheLinksThenTheApplication()
    {
        QFETCH(bool, fullDiskAccess);
        QFETCH(std::vector<bool>, opens);
        QFETCH(int, tried);
        QFETCH(bool, applicationAsked);
        answer(opens);
        const auto& links = fullDiskAccess ? Workspace::fullDiskAccessLinks() : Workspace::loginItemsLinks();
        Workspace::openFirstSetting(links);

        QCOMPARE(int(asked.size()), tried);
        // Only the first two requests can be links; the third is the application and has no entry
        // to compare with.
        for (int i = 0; i < std::min(tried, 2); ++i)
            QCOMPARE(asked[size_t(i)].toString(), links[size_t(i)]);
        // Compares two booleans, so it fails both when the application is missing and when it is
        // asked for after a link has opened. back() has an element here, as the count above
        // matched and is at least 1.
        QCOMPARE(asked.back() == Workspace::fileUrl("/System/Applications/System Settings.app"),
                 applicationAsked);
    }

    // Where the panes do not exist, their links would land in a web browser: nothing is asked of the
    // desktop at all.
    void panesThatDoNotExistStartNothing()
    {
        if (Workspace::hasSettingsPanes())
            QSKIP("this system has the settings panes");
        // A local counter that hides the member of the same name; the four hooks below share it,
        // so a request by any of these routes shows up.
        int asked = 0;
        // Counts the request and then reports success, so a false result from the calls below
        // cannot come from a refused request.
        Workspace::hooks().openUrl = [&asked](const QUrl&) { return ++asked, true; };
        Workspace::hooks().startProgram = [&asked](const std::filesystem::path&) { return ++asked, true; };
        Workspace::hooks().showItem = [&asked](const QUrl&, Workspace::Answer) { ++asked; };
        Workspace::hooks().openFolder = [&asked](const QUrl&, Workspace::Answer) { ++asked; };
        QVERIFY(!Workspace::openFullDiskAccessSettings());
        QVERIFY(!Workspace::openLoginItemsSettings());
        QCOMPARE(asked, 0);
    }

    void theLinksAreTheSystemsOwn()
    {
        QCOMPARE(Workspace::fullDiskAccessLinks().front(),
                 QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"));
        QCOMPARE(Workspace::loginItemsLinks().back(),
                 QStringLiteral("x-apple.systempreferences:com.apple.preferences.users?LoginItems"));
    }

    void revealSelectsElseOpensTheFolder_data()
    {
        QTest::addColumn<bool>("selects");
        QTest::addColumn<bool>("opensFolders");
        // A folder is asked for only when selecting fails, and a notice follows only when that
        // folder fails too.
        QTest::addColumn<int>("foldersAsked");
        QTest::addColumn<int>("notices");
        QTest::newRow("file manager selects the file") << true << true << 0 << 0;
        QTest::newRow("no file manager service: the folder opens") << false << true << 1 << 0;
        QTest::newRow("nothing opens: said once") << false << false << 1 << 1;
    }

    void revealSelectsElseOpensTheFolder()
    {
        QFETCH(bool, selects);
        QFETCH(bool, opensFolders);
        QFETCH(int, foldersAsked);
        QFETCH(int, notices);
        fileManager(selects, opensFolders);
        // A spy records only what is emitted after it is made, so it has to stand before the call.
        QSignalSpy said(&Workspace::notices(), &Workspace::Notices::fileManagerUnavailable);
        // A name that is not UTF-8 reaches the file manager byte for byte.
        const std::filesystem::path file = std::string("/home/u/Downloads/r\xe9sum\xe9.pdf");
        Workspace::reveal(file);

        QCOMPARE(shown.size(), size_t(1));
        QCOMPARE(shown.front(), Workspace::fileUrl(file));
        // The lone byte E9 is not valid UTF-8. A detour through a decoded string would replace it,
        // and the URL would no longer name the file; here it must come out as %E9.
        QCOMPARE(shown.front().toEncoded(), QByteArray("file:///home/u/Downloads/r%E9sum%E9.pdf"));
        QCOMPARE(int(folders.size()), foldersAsked);
        // The list is empty when the file was selected, and front() needs an element.
        if (foldersAsked)
            QCOMPARE(folders.front(), Workspace::fileUrl("/home/u/Downloads"));
        QCOMPARE(said.count(), notices);
    }

    void homeAndTrashSayWhenNothingOpens_data()
    {
        QTest::addColumn<bool>("trash");
        QTest::addColumn<bool>("opens");
        for (bool trash : {false, true}) {
            const char* folder = trash ? "trash" : "home";
            QTest::addRow("%s opens", folder) << trash << true;
            QTest::addRow("%s fails", folder) << trash << false;
        }
    }

    void homeAndTrashSayWhenNothingOpens()
    {
        QFETCH(bool, trash);
        QFETCH(bool, opens);
        TemporaryHome home;
        // The first argument does not matter here: these calls go straight to a folder, and shown
        // is checked to be empty.
        fileManager(false, opens);
        QSignalSpy said(&Workspace::notices(), &Workspace::Notices::fileManagerUnavailable);
        trash ? Workspace::openTrash() : Workspace::openHomeFolder();
        QCOMPARE(folders.size(), size_t(1));
        QCOMPARE(folders.front(), Workspace::fileUrl(trash ? home.path() / ".Trash" : home.path()));
        QVERIFY(shown.empty());
        // A folder that opens sends no notice; one that fails sends exactly one.
        QCOMPARE(said.count(), opens ? 0 : 1);
    }

    // The desktop's own reveal asks the file manager service on the session bus for the file, byte for byte.
    void fileManagerServiceSelectsTheFile_data()
    {
        QTest::addColumn<bool>("serviceRuns");
        QTest::newRow("service runs") << true;
        QTest::newRow("no service") << false;
    }

    void fileManagerServiceSelectsTheFile()
    {
        if (bus.state() != QProcess::Running)
            QSKIP("no dbus-daemon");
        QFETCH(bool, serviceRuns);
        QDBusConnection connection = QDBusConnection::sessionBus();
        QVERIFY2(connection.isConnected(), qPrintable(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS") +
                                                      connection.lastError().message()));
        FakeFileManager fake;
        const QString service = QStringLiteral("org.freedesktop.FileManager1");
        if (serviceRuns) {
            // The object is in place before the name is taken, so whoever finds the service also
            // finds the object.
            QVERIFY(connection.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fake,
                                              QDBusConnection::ExportAllSlots));
            QVERIFY(connection.registerService(service));
        }
        const std::filesystem::path file = std::string("/home/u/a b/r\xe9sum\xe9.pdf");
        // Empty means no answer yet, which keeps a late answer apart from a refusal.
        std::optional<bool> answered;
        Workspace::systemHooks().showItem(Workspace::fileUrl(file), [&](bool done) { answered = done; });
        // Waiting runs the event loop, which also lets the fake in this same process receive the
        // call.
        QTRY_VERIFY(answered.has_value());
        QCOMPARE(*answered, serviceRuns);
        QCOMPARE(fake.shown, serviceRuns ? QStringList{QStringLiteral("file:///home/u/a%20b/r%E9sum%E9.pdf")}
                                         : QStringList());
        if (serviceRuns) {
            // The session connection is shared and lives on after this row, so the name and the
            // object, which points to a local, are taken back. The row without a service needs the
            // name free.
            connection.unregisterService(service);
            connection.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
        }
    }

    // The desktop's own folder opener answers with xdg-open's exit status; a stand-in xdg-open on PATH
    // plays the desktop.
    void folderOpenerFollowsXdgOpen_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("opened");
        QTest::newRow("opens") << QStringLiteral("exit 0") << true;
        QTest::newRow("no handler") << QStringLiteral("exit 3") << false;
        // An empty script writes no file, so the search path then leads to an empty folder.
        QTest::newRow("no xdg-open") << QString() << false;
    }

    void folderOpenerFollowsXdgOpen()
    {
#ifdef Q_OS_MACOS
        QSKIP("xdg-open is the Linux desktop's");
#endif
        QFETCH(QString, script);
        QFETCH(bool, opened);
        QTemporaryDir bin;
        if (!script.isEmpty()) {
            QFile tool(bin.filePath(QStringLiteral("xdg-open")));
            QVERIFY(tool.open(QIODevice::WriteOnly));
            // Checks its argument first and exits with 9 if it differs, so the row that opens also
            // proves that the space arrived as %20.
            tool.write("#!/bin/sh\n[ \"$1\" = 'file:///tmp/a%20b' ] || exit 9\n" + script.toUtf8() + "\n");
            // Closed before use: the text must be on disk, and Linux refuses to run a file that is
            // still open for writing.
            tool.close();
            // The shell has to read the script as well as start it, so both permissions are
            // needed.
            tool.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        }
        const QByteArray path = qgetenv("PATH");
        // Replaces the whole search path, so an installed xdg-open cannot be found. The script
        // still runs, as it names /bin/sh in full and uses only what the shell has built in.
        qputenv("PATH", bin.path().toUtf8());
        std::optional<bool> answered;
        Workspace::systemHooks().openFolder(Workspace::fileUrl("/tmp/a b"),
                                            [&](bool done) { answered = done; });
        // Put back before the checks, which may leave the function early; the program must
        // therefore be looked up within the call above.
        qputenv("PATH", path);
        QTRY_VERIFY(answered.has_value());
        QCOMPARE(*answered, opened);
    }
};

// Runs without a GUI application, so the tests need no display.
QTEST_GUILESS_MAIN(WorkspaceTest)
#include "WorkspaceTest.moc"
