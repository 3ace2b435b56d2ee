/*
 * Takes the store through one full session on the real engine: scan, clean, follow-up rescan,
 * login-item scan and disabling an agent. The steps build on each other, since each works on the
 * files and the store state left by the one before. Work runs on threads, so the test waits on the
 * store's flags after starting a step and then compares the store with the files in the temporary
 * home.
 */
#include "engine/CleanerService.h"
#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "support/FakeProcessRunner.h"
#include "support/TemporaryHome.h"

#include <QtTest>
#include <filesystem>

namespace {

const QByteArray agentPlist =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<plist version=\"1.0\"><dict>\n"
    "<key>Label</key><string>com.example.helper</string>\n"
    "<key>ProgramArguments</key><array><string>/opt/example/helper</string></array>\n"
    "<key>RunAtLoad</key><true/>\n"
    "</dict></plist>\n";

} // namespace

// The store on the real engine and real threads, over a fixture home; system tools are faked.
class CleanerStoreEngineTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { L::setCurrent(AppLanguage::chinese); }

    void scanCleanAndLoginItemChange()
    {
        TemporaryHome home;
        FakeProcessRunner tools;
        // Replaced before the store exists, so disabling the agent reaches the fake and not the
        // machine's own launchctl.
        home.services().runProcess = tools.function();
        const auto cache =
            home.writeFile("Library/Caches/com.example.app/cache.db", QByteArray(64 * 1024, 'c'));
        home.writeFile("Library/LaunchAgents/com.example.helper.plist", agentPlist);

        auto launcher = std::make_shared<ThreadLauncher>();
        CleanerStore store(defaultStoreEngine(), launcher);
        store.setPermissionHints(CleanerService::permissionHints());
        store.persistActiveState();
        store.show(CleanerModule::systemJunk);
        // Hints set on the start page must survive the switch to another page.
        QCOMPARE(store.permissionHints().size(), size_t(4));

        store.scan(CleanerModule::systemJunk, true);
        // Waiting runs the event loop, which carries the worker's results to the store.
        QTRY_VERIFY_WITH_TIMEOUT(!store.isScanning(), 20000);
        QCOMPARE(store.scanStage(), QStringLiteral("扫描完成"));
        const auto items = store.items(CleanerModule::systemJunk);
        QVERIFY(!items.empty());
        QCOMPARE(items[0].title, QStringLiteral("用户缓存"));
        QVERIFY(store.selectedBytes(CleanerModule::systemJunk) >= 64 * 1024);
        QVERIFY(store.statusMessage().startsWith(QStringLiteral("扫描完成，发现")));
        QCOMPARE(store.lastScanLabel(), QStringLiteral("刚刚"));

        store.cleanSelected(CleanerModule::systemJunk);
        QVERIFY(store.isCleaning());
        // All three parts are needed: the report alone appears before the follow-up rescan is
        // done, and the checks below read what that rescan found.
        QTRY_VERIFY_WITH_TIMEOUT(
            store.latestReport().has_value() && !store.isCleaning() && !store.isScanning(), 20000);
        // The whole app folder is moved, not just the file in it, and keeps its name in the trash.
        QVERIFY(!std::filesystem::exists(cache.parent_path()));
        QVERIFY(std::filesystem::exists(home / ".Trash/com.example.app/cache.db"));
        QCOMPARE(store.latestReport()->failedCount, int64_t(0));
        QVERIFY(store.latestReport()->removedCount >= 1);
        // The rescan shows what is left and kept the report.
        QCOMPARE(store.activeModule(), CleanerModule::systemJunk);
        QCOMPARE(store.selectedBytes(CleanerModule::systemJunk), int64_t(0));

        store.show(CleanerModule::performance);
        store.scan(CleanerModule::performance, true);
        QTRY_VERIFY_WITH_TIMEOUT(!store.isScanning(), 20000);
        QCOMPARE(store.startupItems().size(), size_t(1));
        // A copy, because the rescan after the change replaces the list it was read from.
        const StartupItem agent = store.startupItems()[0];
        QVERIFY(agent.isEnabled);

        store.setStartupItem(agent, false);
        // Read before the event loop runs again, so the worker's result can't have replaced the
        // start text yet.
        QCOMPARE(store.statusMessage(), QStringLiteral("正在禁用 %1 的启动项...").arg(agent.name));
        QTRY_VERIFY_WITH_TIMEOUT(!store.isCleaning() && !store.isScanning(), 20000);
        QVERIFY(std::filesystem::exists(home / "Library/LaunchAgents.disabled/com.example.helper.plist"));
        QCOMPARE(store.activeModule(), CleanerModule::performance);
        QCOMPARE(store.startupItems().size(), size_t(1));
        QVERIFY(!store.startupItems()[0].isEnabled);
        // The && keeps calls to other tools, whose argument list might be empty, away from at(0).
        bool unloaded = false;
        for (const auto& call : tools.calls())
            unloaded = unloaded || (call.path == "/bin/launchctl" && call.arguments.at(0) == "bootout");
        QVERIFY(unloaded);
        launcher->waitForAll();
    }
};

QTEST_GUILESS_MAIN(CleanerStoreEngineTest)
#include "CleanerStoreEngineTest.moc"
