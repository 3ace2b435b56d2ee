#include "engine/QuitRequest.h"

#include "engine/Localization.h"
#include "support/StoreFixtures.h"

#include <QtTest>

using fixtures::memoryApp;
using platform::RunningApplication;
Q_DECLARE_METATYPE(MemoryApp)
Q_DECLARE_METATYPE(RunningApplication)

namespace {
constexpr int32_t ownPid = 900;

RunningApplication process(int32_t pid, std::optional<std::filesystem::path> bundle = {},
                           std::optional<QString> bundleIdentifier = {},
                           std::optional<std::filesystem::path> executable = {})
{
    return RunningApplication{.pid = pid,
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
        QTest::newRow("scan's pid reused by another program")
            << memoryApp({7}, path, id) << process(7, {}, {}, "/usr/bin/other") << false;
        QTest::newRow("scan's pid, now another bundle")
            << memoryApp({7}, path, id) << process(7, "/elsewhere/Other.app") << false;
        QTest::newRow("scan's pid, nothing known of it now") << memoryApp({7}) << process(7) << false;
        QTest::newRow("own pid") << memoryApp({ownPid}, path) << process(ownPid, path.toStdString()) << false;
        QTest::newRow("pid 0") << memoryApp({0}, path) << process(0, path.toStdString()) << false;
        QTest::newRow("negative pid") << memoryApp({-1}, path) << process(-1, path.toStdString()) << false;
        QTest::newRow("bundle id where the path is unknown")
            << memoryApp({7}, {}, id) << process(7, {}, id) << true;
        QTest::newRow("same bundle path, another pid")
            << memoryApp({7}, path) << process(8, "/Applications/./Editor.app/") << true;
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
        services.runningApplications = [] { return std::vector<RunningApplication>{}; };
        services.ownPid = [] { return ownPid; };
        services.executablePath = [](int32_t pid) -> std::optional<std::filesystem::path> {
            if (pid == 11)
                return "/Applications/Editor.app/Contents/MacOS/Editor";
            if (pid == 12)
                return "/usr/bin/reused";
            return std::nullopt;
        };
        QList<int> asked;
        services.requestQuit = [&](int32_t pid) {
            asked << pid;
            return true;
        };
        platform::ScopedServices scope(services);
        const MemoryApp app = memoryApp({11, 12, 13, ownPid}, QStringLiteral("/Applications/Editor.app"));
        QCOMPARE(QuitRequest::quit(app), QuitRequest::Outcome::requested);
        QCOMPARE(asked, QList<int>{11});
        QCOMPARE(QuitRequest::request(memoryApp({12}, QStringLiteral("/Applications/Editor.app"))),
                 QStringLiteral("Editor 当前未运行。"));
    }
};

QTEST_MAIN(QuitRequestTest)
#include "QuitRequestTest.moc"
