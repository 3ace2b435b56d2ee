/*
 * Pins down which live process counts as the application recorded in a memory listing, and that a
 * quit request goes to no other process. The first table calls isProcessOf directly with a made-up
 * process. The later tests replace the platform services, run quit or request over a list of
 * scanned pids, and record each pid that requestQuit receives. That record is compared with the
 * expected pids and the result with the localized message, so both who was asked and what the user
 * is told are covered.
 */
#include "engine/QuitRequest.h"

#include "engine/Localization.h"
#include "support/StoreFixtures.h"

#include <QtTest>

using fixtures::memoryApp;
using platform::RunningApplication;
Q_DECLARE_METATYPE(MemoryApp)
Q_DECLARE_METATYPE(RunningApplication)

namespace {
// Passed to isProcessOf directly and returned by the replaced ownPid service, so no result depends
// on the real pid of the test.
constexpr int32_t ownPid = 900;

// An argument left out stands for a fact the platform does not know about the process. The name is
// the same in each row, so the processes differ only in pid, bundle, identifier and executable.
RunningApplication process(int32_t pid, std::optional<std::filesystem::path> bundle = {},
                           std::optional<QString> bundleIdentifier = {},
                           std::optional<std::filesystem::path> executable = {})
{
    return {.pid = pid,
            .bundlePath = std::move(bundle),
            .bundleIdentifier = std::move(bundleIdentifier),
            .localizedName = QStringLiteral("Editor"),
            .executablePath = std::move(executable)};
}
} // namespace

class QuitRequestTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test row, so the Chinese texts expected below hold even after a row has
    // switched to English.
    void init() { L::setCurrent(AppLanguage::chinese); }

    void matching_data()
    {
        QTest::addColumn<MemoryApp>("app");
        QTest::addColumn<RunningApplication>("running");
        QTest::addColumn<bool>("matches");

        const QString path = QStringLiteral("/Applications/Editor.app");
        const QString id = QStringLiteral("org.example.editor");
        const std::string inside = "/Applications/Editor.app/Contents/MacOS/Editor";
        QTest::newRow("scan's pid, same executable path")
            << memoryApp({7}, path) << process(7, {}, {}, inside) << true;
        // The recorded identifier does not help here: the executable now lies outside the bundle,
        // so the old pid proves nothing.
        QTest::newRow("scan's pid reused by another program")
            << memoryApp({7}, path, id) << process(7, {}, {}, "/usr/bin/other") << false;
        QTest::newRow("scan's pid, now another bundle")
            << memoryApp({7}, path, id) << process(7, "/elsewhere/Other.app") << false;
        QTest::newRow("scan's pid, nothing known of it now") << memoryApp({7}) << process(7) << false;
        // In this row and the next two the bundle paths are equal, so it is the pid that rules
        // them out: the own process, 0 and negative values are refused whatever the paths say.
        QTest::newRow("own pid") << memoryApp({ownPid}, path) << process(ownPid, path.toStdString()) << false;
        QTest::newRow("pid 0") << memoryApp({0}, path) << process(0, path.toStdString()) << false;
        QTest::newRow("negative pid") << memoryApp({-1}, path) << process(-1, path.toStdString()) << false;
        QTest::newRow("bundle id where the path is unknown")
            << memoryApp({7}, {}, id) << process(7, {}, id) << true;
        // Paths are compared in normal form: /Applications/./Editor.app/ equals
        // /Applications/Editor.app, and then the pid need not be one from the scan.
        QTest::newRow("same bundle path, another pid")
            << memoryApp({7}, path) << process(8, "/Applications/./Editor.app/") << true;
        // Two known but different paths outweigh an equal identifier, so a second copy of the
        // application does not match. The next row shows the identifier deciding once the process
        // has no bundle path.
        QTest::newRow("other path, same identifier")
            << memoryApp({7}, path, id) << process(8, "/Applications/Editor 2.app", id) << false;
        QTest::newRow("no bundle, same identifier") << memoryApp({7}, path, id) << process(8, {}, id) << true;
        QTest::newRow("identifier differs in case")
            << memoryApp({7}, {}, id) << process(8, {}, QStringLiteral("org.example.Editor")) << false;
        QTest::newRow("nothing to go by") << memoryApp({7}) << process(8, path.toStdString(), id) << false;
    }
    void matching()
    {
        QFETCH(MemoryApp, app);
        QFETCH(RunningApplication, running);
        QFETCH(bool, matches);
        QCOMPARE(QuitRequest::isProcessOf(app, running, ownPid), matches);
    }

    // The scan's pids are looked up again; only those still running the application are asked.
    void onlyTheScansPidsThatStillRunTheApplicationAreAsked()
    {
        platform::Services services = platform::services();
        // With no applications listed, the only evidence left for a pid is its executable path.
        services.runningApplications = [] { return std::vector<RunningApplication>{}; };
        services.ownPid = [] { return ownPid; };
        services.executablePath = [](int32_t pid) -> std::optional<std::filesystem::path> {
            if (pid == 11)
                return "/Applications/Editor.app/Contents/MacOS/Editor";
            if (pid == 12)
                return "/usr/bin/reused";
            return std::nullopt;
        };
        // Declared before the scope below, so that it outlives the replaced service, which writes
        // to it through a reference.
        QList<int> asked;
        services.requestQuit = [&](int32_t pid) {
            asked << pid;
            return true;
        };
        platform::ScopedServices scope(services);
        // Pid 11 runs from inside the bundle, 12 now belongs to /usr/bin/reused, 13 has no
        // executable path and 900 is the own process, which leaves 11 alone to be asked.
        const MemoryApp app = memoryApp({11, 12, 13, ownPid}, QStringLiteral("/Applications/Editor.app"));
        QCOMPARE(QuitRequest::quit(app), QuitRequest::Outcome::requested);
        QCOMPARE(asked, QList<int>{11});
        QCOMPARE(QuitRequest::request(memoryApp({12}, QStringLiteral("/Applications/Editor.app"))),
                 QStringLiteral("Editor 当前未运行。"));
    }

    // A pid whose program cannot be read (a process that is not dumpable, another user's) may be the
    // application or anything else: it is not asked, and it is not told as not running.
    void aPidWhoseProgramCannotBeReadIsNeverAsked_data()
    {
        QTest::addColumn<QList<int>>("pids");
        QTest::addColumn<QList<int>>("asked");
        QTest::addColumn<QString>("message");
        QTest::newRow("only unreadable")
            << QList<int>{21} << QList<int>{} << QStringLiteral("无法确认 Editor 是否在运行，未请求退出。");
        // One unreadable pid is enough for the undetermined message, although 13 is known to be
        // gone.
        QTest::newRow("unreadable and gone") << QList<int>{21, 13} << QList<int>{}
                                             << QStringLiteral("无法确认 Editor 是否在运行，未请求退出。");
        // A confirmed process outweighs an unreadable one: 11 is asked, and the message reports
        // the request without mentioning 21.
        QTest::newRow("unreadable beside the running application")
            << QList<int>{21, 11} << QList<int>{11}
            << QStringLiteral("已请求退出 Editor，稍后刷新内存状态。");
        // The own pid is left out even when it is unreadable, so it does not turn the answer into
        // undetermined.
        QTest::newRow("own pid unreadable")
            << QList<int>{ownPid} << QList<int>{} << QStringLiteral("Editor 当前未运行。");
    }
    void aPidWhoseProgramCannotBeReadIsNeverAsked()
    {
        QFETCH(QList<int>, pids);
        QFETCH(QList<int>, asked);
        QFETCH(QString, message);
        platform::Services services = platform::services();
        services.runningApplications = [] { return std::vector<RunningApplication>{}; };
        services.ownPid = [] { return ownPid; };
        // The lookup has three answers: a path, unreadable, or empty for a pid that is gone. The
        // last two lead to different messages, so they must stay distinct.
        services.executablePath = [](int32_t pid) -> platform::ExecutableLookup {
            if (pid == 11)
                return platform::ExecutableLookup(
                    std::filesystem::path("/Applications/Editor.app/Contents/MacOS/Editor"));
            if (pid == 21 || pid == ownPid)
                return platform::ExecutableLookup::unreadable();
            return {};
        };
        QList<int> requested;
        services.requestQuit = [&](int32_t pid) {
            requested << pid;
            return true;
        };
        platform::ScopedServices scope(services);
        std::vector<int32_t> scanned(pids.begin(), pids.end());
        QCOMPARE(QuitRequest::request(memoryApp(scanned, QStringLiteral("/Applications/Editor.app"))),
                 message);
        QCOMPARE(requested, asked);
        L::setCurrent(AppLanguage::english);
        QCOMPARE(QuitRequest::message(QuitRequest::Outcome::undetermined, memoryApp({21})),
                 QStringLiteral("Could not confirm that Editor is running, so it was not asked to quit."));
    }
};

// The class has Q_OBJECT in a source file, so the moc output is included after it, where the class
// is complete.
QTEST_MAIN(QuitRequestTest)
#include "QuitRequestTest.moc"
