/*
 * Drives CleanerStore through cleaning, login-item changes and the rescan that follows them, and
 * checks what it publishes and in which order. Most tests use StoreRig: its fake engine replaces
 * the disk work, and its launcher holds a started task until the test runs it by start index, so
 * the interleaving is chosen by hand. The active page, the latest report and the status line are
 * shared by these operations, and the tests pin down which may change them. Two tests use real
 * threads to destroy the store while a task is running.
 */
#include "engine/Localization.h"
#include "platform/Cancellation.h"
#include "state/CleanerStore.h"
#include "support/ManualLauncher.h"
#include "support/StoreFixtures.h"

#include <QSignalSpy>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <future>
#include <semaphore>
#include <thread>

using fixtures::item;
using fixtures::target;

using fixtures::titlesOf;

namespace {

// A systemJunk page with one selected item (300 selected bytes of 400) and one item selecting nothing.
ScanSnapshot junkPage(const QString& tag)
{
    // The tag goes into the titles, so a test can tell the results of two scans apart. The caches
    // item must stay first, since a test reaches it by index 0.
    ScanSnapshot snapshot = fixtures::snapshot(CleanerModule::systemJunk, tag);
    snapshot.cleanupItems = {
        item(CleanerModule::systemJunk, tag + " caches", {target("a", 300), target("b", 100, false)}),
        item(CleanerModule::systemJunk, tag + " logs", {target("c", 50)}, true, false),
    };
    return snapshot;
}

} // namespace

class CleanerStoreCleanTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init before each test function and data row. The expected texts are Chinese, so
    // no test may depend on a language left by another.
    void init() { L::setCurrent(AppLanguage::chinese); }

    // Item and target flags both count: target a is still selected, but with its item switched off
    // nothing is left to clean.
    void nothingSelectedDoesNothing()
    {
        StoreRig rig;
        rig.fake.onScan = [](CleanerModule, const StoreEngine::Progress&) {
            ScanSnapshot snapshot = junkPage("junk");
            snapshot.cleanupItems[0].isSelected = false;
            return snapshot;
        };
        rig.scanNow(CleanerModule::systemJunk);
        const QString status = rig.store->statusMessage();
        QSignalSpy cleaning(rig.store.get(), &CleanerStore::isCleaningChanged);
        rig.store->cleanSelected(CleanerModule::systemJunk);
        QCOMPARE(cleaning.count(), 0);
        QCOMPARE(rig.store->statusMessage(), status);
        QCOMPARE(rig.launcher->started(), size_t(1));
    }

    // Tasks by start index: 0 is the scan, 1 the clean, 2 the rescan that the finished clean
    // starts.
    void cleanPublishesReportThenRescans()
    {
        StoreRig rig;
        CleanerStore& store = *rig.store;
        rig.fake.onScan = [](CleanerModule, const StoreEngine::Progress&) { return junkPage("junk"); };
        rig.scanNow(CleanerModule::systemJunk);

        store.cleanSelected(CleanerModule::systemJunk);
        QVERIFY(store.isCleaning());
        QCOMPARE(store.statusMessage(), QStringLiteral("正在清理选中项目..."));
        // While cleaning: a second clean and a login-item change are ignored.
        store.cleanSelected(CleanerModule::systemJunk);
        store.setStartupItem(fixtures::startupItem("agent", true), false);
        QCOMPARE(rig.launcher->started(), size_t(2));

        // Connected only after the clean has started, so the list holds just the signals of its
        // completion and of the rescan.
        QStringList order;
        connect(&store, &CleanerStore::latestReportChanged, this, [&] { order << "report"; });
        connect(&store, &CleanerStore::isCleaningChanged, this,
                [&] { order << (store.isCleaning() ? "cleaning" : "idle"); });
        connect(&store, &CleanerStore::statusMessageChanged, this, [&] { order << store.statusMessage(); });
        rig.run(1);

        QCOMPARE(rig.fake.cleaned.size(), size_t(1));
        QCOMPARE(titlesOf(rig.fake.cleaned[0]), (QStringList{"junk caches"}));
        const QString message = QStringLiteral("已处理 1 项，预计释放 %1。").arg(formattedBytes(300));
        // The report has to be out before the store turns idle, so a handler of isCleaningChanged
        // can already read it. The message comes after both and is then overwritten by the rescan.
        QCOMPARE(order.mid(0, 3), (QStringList{"report", "idle", message}));
        // The rescan of the same module started at once and kept the report.
        QCOMPARE(order.at(3), QStringLiteral("正在扫描 系统垃圾..."));
        QVERIFY(store.isScanning());
        QCOMPARE(store.latestReport()->removedCount, int64_t(1));
        QCOMPARE(store.activeModule(), CleanerModule::systemJunk);
        rig.runLast();
        QVERIFY(store.latestReport());
        QVERIFY(!store.isScanning());
    }

    // A scan may start while a clean runs. When the clean then ends, no rescan follows because a
    // scan is already under way, so the clean's message stays on the status line.
    void cleanWhileScanningKeepsItsMessage()
    {
        StoreRig rig;
        CleanerStore& store = *rig.store;
        rig.fake.onScan = [](CleanerModule, const StoreEngine::Progress&) { return junkPage("junk"); };
        rig.scanNow(CleanerModule::systemJunk);
        store.cleanSelected(CleanerModule::systemJunk);
        store.scan(CleanerModule::systemJunk, true);
        // A login-item change is refused while a scan runs and leaves the cleaning flag alone.
        rig.run(1);
        QVERIFY(!store.isCleaning());
        QCOMPARE(store.statusMessage(),
                 QStringLiteral("已处理 1 项，预计释放 %1。").arg(formattedBytes(300)));
        QCOMPARE(rig.launcher->started(), size_t(3));
        QVERIFY(store.latestReport());
        store.setStartupItem(fixtures::startupItem("agent", true), false);
        QVERIFY(!store.isCleaning());
        QCOMPARE(rig.launcher->started(), size_t(3));
    }

    void loginItemChange_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("startText");
        QTest::newRow("disable") << false << "正在禁用 Dropbox 的启动项...";
        QTest::newRow("restore") << true << "正在恢复 Dropbox 的启动项...";
    }

    void loginItemChange()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, startText);
        StoreRig rig;
        CleanerStore& store = *rig.store;
        // An empty report put there beforehand shows whether the change or its rescan wipes it.
        store.setLatestReport(reportFor({}));
        // Started from the smart-scan page and left there: the rescan takes the page to the login items.
        store.setStartupItem(fixtures::startupItem("Dropbox", !enabled), enabled);
        QVERIFY(store.isCleaning());
        QCOMPARE(store.statusMessage(), startText);
        QStringList statuses;
        connect(&store, &CleanerStore::statusMessageChanged, this,
                [&] { statuses << store.statusMessage(); });
        rig.run(0);
        QCOMPARE(rig.fake.startupChanges, (std::vector<std::pair<QString, bool>>{{"Dropbox", enabled}}));
        QVERIFY(!store.isCleaning());
        QCOMPARE(statuses.mid(0, 2), (QStringList{"changed Dropbox", "正在扫描 启动项管理..."}));
        QCOMPARE(store.activeModule(), CleanerModule::performance);
        QVERIFY(store.latestReport());
        rig.runLast();
        QCOMPARE(rig.fake.scanned.back(), CleanerModule::performance);
        // After a change that succeeded, the rescan ends with its own sentence; after a failed
        // one, the result text wins, as the next test shows.
        QVERIFY(store.statusMessage().startsWith(QStringLiteral("扫描完成")));
    }

    // A failed change stays on the status line once its rescan is done.
    void failedLoginItemChangeStaysVisible()
    {
        StoreRig rig;
        CleanerStore& store = *rig.store;
        rig.fake.onStartupChange = [](const StartupItem&, bool) {
            return StartupActionResult{false, QStringLiteral("已存在同名的启动项")};
        };
        rig.scanNow(CleanerModule::performance);
        store.setStartupItem(fixtures::startupItem("agent", false), true);
        rig.run(1);
        // A failed change is followed by a rescan too, so the page shows the state that is really
        // there.
        QVERIFY(store.isScanning());
        rig.runLast();
        QVERIFY(!store.isScanning());
        // The reason takes the place of the sentence a finished scan would write, while the stage
        // still says that the scan is complete.
        QCOMPARE(store.statusMessage(), QStringLiteral("已存在同名的启动项"));
        QCOMPARE(store.scanStage(), QStringLiteral("扫描完成"));

        // The kept text belongs to that rescan only: the next scan ends with its own sentence.
        rig.scanNow(CleanerModule::performance);
        QVERIFY(store.statusMessage().startsWith(QStringLiteral("扫描完成")));

        // A cancelled rescan ends as cancelled, as any scan does.
        store.setStartupItem(fixtures::startupItem("agent", false), true);
        // The index is worked out before the change runs, so it names the change and not the
        // rescan which that change starts.
        rig.run(rig.launcher->started() - 1);
        // Cancelling takes both calls in this order: the first makes the running scan stale, the
        // second puts the store into its cancelled state.
        store.invalidateCurrentScan();
        store.finishCancelledScan();
        // The stale rescan still runs to its end. Its outcome is dropped, and the kept failure
        // text must not come back with it.
        rig.runLast();
        QCOMPARE(store.statusMessage(), QStringLiteral("扫描已取消。"));
    }

    // The follow-up rescan refreshes the module it rescans and leaves the user on the page they chose.
    void followUpRescanKeepsThePageTheUserChose()
    {
        StoreRig rig;
        CleanerStore& store = *rig.store;
        // Counts the systemJunk scans alone, so junk1 is the first scan and junk2 the follow-up.
        int junkScans = 0;
        rig.fake.onScan = [&](CleanerModule module, const StoreEngine::Progress&) {
            if (module == CleanerModule::systemJunk)
                return junkPage(QStringLiteral("junk%1").arg(++junkScans));
            return fixtures::snapshot(module, QStringLiteral("other"));
        };
        rig.scanNow(CleanerModule::largeFiles);
        store.show(CleanerModule::systemJunk);
        rig.scanNow(CleanerModule::systemJunk);
        store.cleanSelected(CleanerModule::systemJunk);
        store.show(CleanerModule::largeFiles);
        rig.run(rig.launcher->started() - 1);

        QVERIFY(store.isScanning());
        // The page changed after the clean began, so the follow-up does not bring its module to
        // the front. In loginItemChange, where the page was left alone, it does.
        QCOMPARE(store.activeModule(), CleanerModule::largeFiles);
        QVERIFY(store.latestReport());
        rig.runLast();
        QCOMPARE(store.activeModule(), CleanerModule::largeFiles);
        QCOMPARE(titlesOf(store.cleanupItems()), (QStringList{"other largeFiles"}));
        // The rescan's result lands in the cache of its own module, out of view, and is what
        // show() brings up next.
        QCOMPARE(titlesOf(store.cachedState(CleanerModule::systemJunk)->results().cleanupItems),
                 (QStringList{"junk2 caches", "junk2 logs"}));
        store.show(CleanerModule::systemJunk);
        QCOMPARE(titlesOf(store.cleanupItems()), (QStringList{"junk2 caches", "junk2 logs"}));

        // Login items: the user left the login-items page during the change.
        rig.scanNow(CleanerModule::performance);
        store.setStartupItem(fixtures::startupItem("agent", true), false);
        store.show(CleanerModule::trash);
        rig.run(rig.launcher->started() - 1);
        rig.runLast();
        QCOMPARE(store.activeModule(), CleanerModule::trash);
        QCOMPARE(rig.fake.scanned.back(), CleanerModule::performance);
        QVERIFY(store.cleanupItems().empty());
    }

    // The window goes away while its clean runs: the clean finishes, nothing touches the store.
    void storeDestroyedDuringClean()
    {
        auto launcher = std::make_shared<ThreadLauncher>();
        // Starts at zero, so the clean blocks in acquire() until the test has destroyed the store.
        std::binary_semaphore release(0);
        std::atomic<bool> cleanStarted = false;
        std::atomic<bool> cleanFinished = false;
        std::atomic<bool> cleanSawStop = false;
        FakeStoreEngine fake;
        StoreEngine engine = fake.engine();
        engine.scan = [](CleanerModule, const StoreEngine::Progress& progress) {
            progress({QStringLiteral("stage"), 0.5});
            return junkPage("junk");
        };
        // Captures the locals by reference, so the test has to wait for the thread before they go
        // out of scope.
        engine.clean = [&](const std::vector<CleanupItem>& items) {
            cleanStarted = true;
            release.acquire();
            // Nothing hands a clean the token: it goes on whatever happens to the window.
            cleanSawStop = platform::isCancelled();
            cleanFinished = true;
            return reportFor(items);
        };

        auto store = std::make_unique<CleanerStore>(engine, launcher);
        store->scan(CleanerModule::systemJunk, true);
        launcher->waitForAll();
        // QTRY_VERIFY runs the event loop while it waits; the outcome from the worker thread needs
        // that to reach the store.
        QTRY_VERIFY(!store->isScanning());
        store->cleanSelected(CleanerModule::systemJunk);
        QTRY_VERIFY(cleanStarted.load());
        // The order matters: destroy the store, let the clean go on, wait for its thread, then
        // deliver what it queued. An outcome still aimed at the store would touch freed memory in
        // that last step.
        store.reset();
        release.release();
        launcher->waitForAll();
        deliverQueuedCalls();
        QVERIFY(cleanFinished.load());
        QVERIFY(!cleanSawStop.load());
    }

    void storeDestroyedDuringScan()
    {
        auto launcher = std::make_shared<ThreadLauncher>();
        std::binary_semaphore started(0);
        std::atomic<bool> sawStop = false;
        StoreEngine engine = FakeStoreEngine().engine();
        engine.scan = [&](CleanerModule module, const StoreEngine::Progress& progress) {
            started.release();
            // Reports keep coming while the store is destroyed, until the walk sees its cancellation.
            while (!platform::isCancelled()) {
                // The walk has no other way out than its token. If destroying the store did not
                // cancel it, waitForAll() would never return.
                progress({QStringLiteral("walking"), 0.5});
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            sawStop = true;
            // One more report after the stop, when the store may already be gone. The throw below
            // then ends the scan, so the snapshot is not returned.
            progress({QStringLiteral("after stop"), 0.9});
            platform::throwIfCancelled();
            return fixtures::snapshot(module, QStringLiteral("never"));
        };
        auto store = std::make_unique<CleanerStore>(engine, launcher);
        store->scan(CleanerModule::trash, true);
        started.acquire();
        QCoreApplication::processEvents();
        store.reset();
        launcher->waitForAll();
        deliverQueuedCalls();
        QVERIFY(sawStop.load());
    }

    // The same with tasks the test runs late by hand, after the store is gone.
    void lateOutcomesAfterDestructionAreDropped()
    {
        StoreRig rig;
        rig.fake.onScan = [](CleanerModule, const StoreEngine::Progress&) { return junkPage("junk"); };
        rig.scanNow(CleanerModule::systemJunk);
        rig.store->cleanSelected(CleanerModule::systemJunk);
        rig.store->scan(CleanerModule::trash, true);
        rig.store.reset();
        // Task 1 is the clean and task 2 the trash scan. Destruction stops the scan but not the
        // clean, which goes through even without a store.
        QVERIFY(rig.launcher->stopRequested(2));
        QVERIFY(!rig.launcher->stopRequested(1));
        // Both tasks run only now. Their outcomes are meant for a store that no longer exists and
        // must vanish in the delivery.
        rig.launcher->runPending();
        deliverQueuedCalls();
        QCOMPARE(rig.fake.cleaned.size(), size_t(1));
    }
};

QTEST_GUILESS_MAIN(CleanerStoreCleanTest)
#include "CleanerStoreCleanTest.moc"
