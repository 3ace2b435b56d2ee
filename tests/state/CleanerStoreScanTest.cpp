/*
 * Drives CleanerStore through scans that complete, fail, are cancelled or finish after the user
 * has moved to another page, and checks what the store then shows and caches. Each test builds a
 * StoreRig and scripts the engine through rig.fake.onScan. rig.scanNow brings a scan to its end in
 * one call, while store.scan leaves its task waiting until rig.run, rig.runLast or launcher->run
 * executes it, which gives a test room to act in between. Tasks are numbered from 0 in the order
 * they were started. The expected texts are Chinese literals, so the language has to be set before
 * a test reads any.
 */
#include "engine/Localization.h"
#include "platform/Cancellation.h"
#include "state/CleanerStore.h"
#include "support/ManualLauncher.h"
#include "support/StoreFixtures.h"

#include <QSignalSpy>
#include <QtTest>
#include <limits>

using fixtures::titlesOf;

namespace {

// A scan whose reports and outcome the test scripts: reports are sent in order, then the snapshot is
// returned, or the cancellation error thrown when the task was cancelled meanwhile.
struct ScriptedScan
{
    std::vector<ScanProgressUpdate> reports;
    ScanSnapshot snapshot;
    // When false, a stopped task still returns its snapshot, like an engine that does not look at
    // its token; the store itself then has to drop the result.
    bool honoursCancellation = true;

    ScanSnapshot operator()(const StoreEngine::Progress& progress) const
    {
        // Reports go out before the cancellation check, so a stopped task still sends its late
        // ones.
        for (const auto& report : reports)
            progress(report);
        // Throws only if the running task's token was stopped, so a scan that was not cancelled
        // gets past this even with the flag set.
        if (honoursCancellation)
            platform::throwIfCancelled();
        return snapshot;
    }
};

} // namespace

// Qt Test runs the private slots as tests; a slot whose name ends in _data supplies the rows for
// the slot of the same name.
class CleanerStoreScanTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and again before each data row.
    void init() { L::setCurrent(AppLanguage::chinese); }

    void startingAScan_data()
    {
        QTest::addColumn<bool>("clearsReport");
        QTest::newRow("clears the report") << true;
        QTest::newRow("keeps the report") << false;
    }

    // The launched task is not run here, so the values checked are those that scan() sets before
    // it returns.
    void startingAScan()
    {
        QFETCH(bool, clearsReport);
        StoreRig rig;
        CleanerStore& store = *rig.store;
        // A report must exist beforehand, or the check of latestReport could not tell clearing
        // from keeping.
        store.setLatestReport(reportFor({}));
        store.scan(CleanerModule::systemJunk, clearsReport);

        QCOMPARE(store.scanGeneration(), uint64_t(1));
        QCOMPARE(store.activeModule(), CleanerModule::systemJunk);
        QVERIFY(store.isScanning());
        QCOMPARE(bool(store.latestReport()), !clearsReport);
        QCOMPARE(store.scanProgress(), 0.0);
        QCOMPARE(store.scanStage(), QStringLiteral("准备扫描..."));
        QCOMPARE(store.statusMessage(), QStringLiteral("正在扫描 系统垃圾..."));
        QCOMPARE(rig.launcher->started(), size_t(1));

        // A second request while scanning changes nothing, not even the status line.
        QSignalSpy anyStatus(&store, &CleanerStore::statusMessageChanged);
        // The refused request differs from the running one in its module and, in the second row,
        // in clearsReport, so accepting any part of it would show in the checks below.
        store.scan(CleanerModule::trash, true);
        QCOMPARE(store.scanGeneration(), uint64_t(1));
        QCOMPARE(store.activeModule(), CleanerModule::systemJunk);
        QCOMPARE(bool(store.latestReport()), !clearsReport);
        QCOMPARE(anyStatus.count(), 0);
        QCOMPARE(rig.launcher->started(), size_t(1));
    }

    // While a scan runs, the shown progress stays between 0.03 and 0.96: a reported 1.0 shows as
    // 0.96 and -2.0 as 0.03. Not-a-number needs its own row because comparisons with it are false,
    // so a plain clamp would let it through; here it must land on the lower bound.
    void progressIsClamped_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<double>("shown");
        QTest::newRow("first report") << 0.01 << 0.03;
        QTest::newRow("lower bound") << 0.03 << 0.03;
        QTest::newRow("middle") << 0.5 << 0.5;
        QTest::newRow("upper bound") << 0.96 << 0.96;
        QTest::newRow("complete") << 1.0 << 0.96;
        QTest::newRow("negative") << -2.0 << 0.03;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.03;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 0.96;
        QTest::newRow("minus infinite") << -std::numeric_limits<double>::infinity() << 0.03;
    }

    void progressIsClamped()
    {
        QFETCH(double, fraction);
        QFETCH(double, shown);
        StoreRig rig;
        rig.fake.onScan = [&](CleanerModule module, const StoreEngine::Progress& progress) {
            progress({QStringLiteral("stage text"), fraction});
            return fixtures::snapshot(module, QStringLiteral("s"));
        };
        // A scan before leaves the progress at 1.
        rig.scanNow(CleanerModule::trash);
        QCOMPARE(rig.store->scanProgress(), 1.0);
        std::vector<double> seen;
        // Connected after the first scan, so that scan's own changes stay out of the list.
        connect(rig.store.get(), &CleanerStore::scanProgressChanged, this,
                [&] { seen.push_back(rig.store->scanProgress()); });
        rig.scanNow(CleanerModule::trash);
        // 0 at the start, the clamped report, 1 only at the completion.
        QCOMPARE(seen, (std::vector<double>{0.0, shown, 1.0}));
    }

    // A report's text becomes both the stage and the status line, until the completion replaces
    // them with its own texts.
    void reportsShowStageAndStatus()
    {
        StoreRig rig;
        CleanerStore& store = *rig.store;
        QStringList statuses;
        connect(&store, &CleanerStore::statusMessageChanged, this,
                [&] { statuses << store.statusMessage(); });
        rig.fake.onScan = [](CleanerModule module, const StoreEngine::Progress& progress) {
            progress({QStringLiteral("正在扫描系统垃圾..."), 0.2});
            progress({QStringLiteral("系统垃圾扫描完成"), 0.4});
            return fixtures::snapshot(module, QStringLiteral("junk"), 2'000'000);
        };
        rig.scanNow(CleanerModule::systemJunk);
        // The first two texts differ only by a space: the store's own start sentence has one after
        // the verb, the engine's report has none. The completion sentence, which contains a size,
        // is compared separately below.
        QCOMPARE(statuses.mid(0, 3),
                 (QStringList{"正在扫描 系统垃圾...", "正在扫描系统垃圾...", "系统垃圾扫描完成"}));
        QCOMPARE(store.statusMessage(),
                 QStringLiteral("扫描完成，发现 %1 可清理空间").arg(formattedBytes(2'000'000)));
        QCOMPARE(store.scanProgress(), 1.0);
        QCOMPARE(store.scanStage(), QStringLiteral("扫描完成"));
        QCOMPARE(store.lastScanLabel(), QStringLiteral("刚刚"));
        QVERIFY(!store.isScanning());
        QCOMPARE(titlesOf(store.cleanupItems()), (QStringList{"junk systemJunk"}));

        // A report that arrives after its scan ended changes nothing.
        StoreEngine::Progress late;
        // Keeps a copy of the callback, so that it can be called after the scan it belongs to has
        // ended.
        rig.fake.onScan = [&](CleanerModule module, const StoreEngine::Progress& progress) {
            late = progress;
            return fixtures::snapshot(module, QStringLiteral("again"));
        };
        rig.scanNow(CleanerModule::systemJunk);
        late({QStringLiteral("too late"), 0.5});
        // Drains the queue first; otherwise the checks could pass merely because the late report
        // had not been delivered yet.
        deliverQueuedCalls();
        QCOMPARE(store.scanStage(), QStringLiteral("扫描完成"));
        QCOMPARE(store.scanProgress(), 1.0);
    }

    // The remaining combination, items found and no limitation, has its sentence checked in
    // reportsShowStageAndStatus. The 1000 bytes are the size that fixtures::snapshot uses when
    // none is passed.
    void completionMessages_data()
    {
        QTest::addColumn<bool>("withItems");
        QTest::addColumn<bool>("limited");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing found") << false << false << "未发现可处理项目";
        QTest::newRow("nothing found, limited")
            << false << true << "未发现可处理项目。部分权限未开启，结果可能不完整。";
        QTest::newRow("found, limited")
            << true << true
            << "扫描完成，发现 " + formattedBytes(1000) + " 可清理空间。部分权限未开启，结果可能不完整。";
    }

    void completionMessages()
    {
        QFETCH(bool, withItems);
        QFETCH(bool, limited);
        QFETCH(QString, message);
        StoreRig rig;
        // The hint's second argument is whether the permission is granted, hence !limited: a
        // limited row gets a permission that is missing.
        rig.fake.onScan = [&](CleanerModule module, const StoreEngine::Progress&) {
            ScanSnapshot snapshot = fixtures::snapshot(module, QStringLiteral("s"));
            if (!withItems)
                snapshot.cleanupItems.clear();
            // A hint about privacy only limits the privacy page and the smart scan.
            snapshot.permissionHints = {fixtures::hint("mail", !limited, {CleanerModule::privacy})};
            return snapshot;
        };
        rig.scanNow(CleanerModule::privacy);
        QCOMPARE(rig.store->statusMessage(), message);
        // The same hint comes back for a module it does not list, so the limitation sentence must
        // be absent in the limited rows too.
        rig.scanNow(CleanerModule::trash);
        QCOMPARE(rig.store->statusMessage().contains(QStringLiteral("部分权限")), false);
    }

    // The rows cross two questions: which task ends first, and whether the cancelled one ends with
    // an error or with a snapshot.
    void cancelThenRescan_data()
    {
        QTest::addColumn<bool>("oldScanFirst");
        QTest::addColumn<bool>("oldScanHonoursCancel");
        QTest::newRow("old scan ends first, cancelled") << true << true;
        QTest::newRow("old scan ends first, with a snapshot") << true << false;
        QTest::newRow("old scan ends last, cancelled") << false << true;
        QTest::newRow("old scan ends last, with a snapshot") << false << false;
    }

    // Both scans are for the same module, so the module cannot tell a late result from a current
    // one.
    void cancelThenRescan()
    {
        QFETCH(bool, oldScanFirst);
        QFETCH(bool, oldScanHonoursCancel);
        StoreRig rig;
        CleanerStore& store = *rig.store;
        ScriptedScan first{{{QStringLiteral("old stage"), 0.7}},
                           fixtures::snapshot(CleanerModule::systemJunk, QStringLiteral("old")),
                           oldScanHonoursCancel};
        ScriptedScan second{{{QStringLiteral("new stage"), 0.4}},
                            fixtures::snapshot(CleanerModule::systemJunk, QStringLiteral("new"))};
        // The first scan's task is the one whose token was stopped.
        rig.fake.onScan = [&](CleanerModule, const StoreEngine::Progress& progress) {
            // Chosen when the task runs and not when it was started, so the right script is used
            // whichever task runs first.
            return platform::isCancelled() ? first(progress) : second(progress);
        };

        store.scan(CleanerModule::systemJunk, true);
        store.invalidateCurrentScan();
        store.finishCancelledScan();
        // Task 0 has not run yet. The page already shows the cancelled state, while the work
        // itself ends later.
        QVERIFY(rig.launcher->stopRequested(0));
        QCOMPARE(store.statusMessage(), QStringLiteral("扫描已取消。"));
        QCOMPARE(store.scanProgress(), 0.0);
        QVERIFY(store.scanStage().isEmpty());

        store.scan(CleanerModule::systemJunk, true);
        // The stop must stay with the first task; a token shared by both would end the new scan as
        // well.
        QVERIFY(!rig.launcher->stopRequested(1));
        QStringList stages;
        // Connected after the second start, so the list holds just what the two tasks cause. An
        // accepted late report would add "old stage".
        connect(&store, &CleanerStore::scanStageChanged, this, [&] { stages << store.scanStage(); });
        // The old scan's late report and snapshot or error reach the store before or after the new one's.
        for (const size_t task : oldScanFirst ? std::vector<size_t>{0, 1} : std::vector<size_t>{1, 0})
            rig.launcher->run(task);
        deliverQueuedCalls();
        QCOMPARE(stages, (QStringList{"new stage", "扫描完成"}));
        QCOMPARE(titlesOf(store.cleanupItems()), (QStringList{"new systemJunk"}));
        // The cache is checked apart from the page, because a late snapshot could be kept off the
        // page and still be filed under its module.
        QCOMPARE(titlesOf(store.cachedState(CleanerModule::systemJunk)->results().cleanupItems),
                 (QStringList{"new systemJunk"}));
        QCOMPARE(store.statusMessage(),
                 QStringLiteral("扫描完成，发现 %1 可清理空间").arg(formattedBytes(1000)));
        QVERIFY(!store.isScanning());
    }

    // A cancellation error arrives in two situations: from a scan already given up, whose status
    // line is written, and from the current scan, which the error itself has to end.
    void cancelledWorkerErrorAfterCancelChangesNothing()
    {
        StoreRig rig;
        rig.fake.onScan = [](CleanerModule, const StoreEngine::Progress&) -> ScanSnapshot {
            platform::throwIfCancelled();
            // Reached only if the token was not stopped; the status line would then report a
            // failure instead of a cancellation.
            throw std::runtime_error("late failure");
        };
        rig.store->scan(CleanerModule::trash, true);
        rig.store->invalidateCurrentScan();
        rig.store->finishCancelledScan();
        rig.run(0);
        QCOMPARE(rig.store->statusMessage(), QStringLiteral("扫描已取消。"));

        // A cancellation error of the current scan (the engine stopped by itself) ends it as cancelled.
        rig.fake.onScan = [](CleanerModule, const StoreEngine::Progress&) -> ScanSnapshot {
            throw platform::CancellationError();
        };
        rig.store->scan(CleanerModule::trash, true);
        // Task 0 was the cancelled scan, so the new one is task 1.
        rig.run(1);
        QVERIFY(!rig.store->isScanning());
        QCOMPARE(rig.store->statusMessage(), QStringLiteral("扫描已取消。"));
    }

    // The first scan succeeds, the second fails and the third succeeds. The engine calls are
    // counted in the default titles, failed call included, which is why the last title says "scan
    // 3".
    void failureKeepsResults()
    {
        StoreRig rig;
        rig.scanNow(CleanerModule::trash);
        rig.fake.onScan = [](CleanerModule, const StoreEngine::Progress& progress) -> ScanSnapshot {
            // Moves the progress to 0.5 and the stage to "working", so the zero and the empty
            // stage checked below show that the failure reset them.
            progress({QStringLiteral("working"), 0.5});
            throw std::runtime_error("Volume went away");
        };
        rig.scanNow(CleanerModule::trash);
        QCOMPARE(rig.store->statusMessage(), QStringLiteral("扫描失败：Volume went away"));
        QCOMPARE(rig.store->scanProgress(), 0.0);
        QVERIFY(rig.store->scanStage().isEmpty());
        QVERIFY(!rig.store->isScanning());
        QCOMPARE(titlesOf(rig.store->cleanupItems()), (QStringList{"scan 1 trash"}));
        // The next scan starts normally.
        rig.fake.onScan = nullptr;
        rig.scanNow(CleanerModule::trash);
        QCOMPARE(titlesOf(rig.store->cleanupItems()), (QStringList{"scan 3 trash"}));
    }

    // The task runs after the page was left, so its results must go to the cache of its own module
    // and leave the visible page alone.
    void switchingPageDuringSingleScan()
    {
        StoreRig rig;
        CleanerStore& store = *rig.store;
        rig.scanNow(CleanerModule::largeFiles);
        rig.fake.onScan = [](CleanerModule module, const StoreEngine::Progress& progress) {
            progress({QStringLiteral("junk done"), 0.6});
            return fixtures::snapshot(module, QStringLiteral("junk"));
        };
        store.show(CleanerModule::systemJunk);
        store.scan(CleanerModule::systemJunk, true);
        store.show(CleanerModule::largeFiles);
        // Read before the task runs, to prove that "junk done" was written by the report and was
        // not already there.
        const QString cachedText = store.statusMessage();
        rig.runLast();

        QCOMPARE(store.activeModule(), CleanerModule::largeFiles);
        QCOMPARE(titlesOf(store.cleanupItems()), (QStringList{"scan 1 largeFiles"}));
        QCOMPARE(titlesOf(store.cachedState(CleanerModule::systemJunk)->results().cleanupItems),
                 (QStringList{"junk systemJunk"}));
        QVERIFY(cachedText != QStringLiteral("junk done"));
        // The report still writes the status line of the page now shown, but the completion
        // sentence does not appear there, so the last report's text stays.
        QCOMPARE(store.statusMessage(), QStringLiteral("junk done"));
        QCOMPARE(store.scanStage(), QStringLiteral("扫描完成"));
        QCOMPARE(store.scanProgress(), 1.0);
        QVERIFY(!store.isScanning());
    }

    // Unlike a single scan, a smart scan also brings results for the page switched to, so that
    // page is filled when the task ends.
    void switchingPageDuringSmartScan()
    {
        StoreRig rig;
        CleanerStore& store = *rig.store;
        rig.fake.onScan = [](CleanerModule module, const StoreEngine::Progress&) {
            ScanSnapshot snapshot = fixtures::snapshot(module, QStringLiteral("smart"), 5000);
            snapshot.permissionHints = {fixtures::hint("mail", false, {CleanerModule::privacy})};
            return snapshot;
        };
        store.scan(CleanerModule::smartScan, true);
        store.show(CleanerModule::largeFiles);
        rig.runLast();

        QCOMPARE(store.activeModule(), CleanerModule::largeFiles);
        QCOMPARE(titlesOf(store.cleanupItems()), (QStringList{"smart largeFiles"}));
        QCOMPARE(store.lastScanLabel(), QStringLiteral("刚刚"));
        // The sentence is the large-files page's own: its bytes and no privacy limitation.
        QCOMPARE(store.statusMessage(),
                 QStringLiteral("扫描完成，发现 %1 可清理空间").arg(formattedBytes(5000)));
    }

    // A smart scan's Trash entries are held once, by the smart page and the Trash page together, whatever
    // either page ticks; each page's ticks stay its own, and a rescan frees the records it replaced,
    // targets and all.
    void recordsShareTargetsAndAreFreed()
    {
        StoreRig rig;
        CleanerStore& store = *rig.store;
        rig.fake.onScan = [](CleanerModule, const StoreEngine::Progress&) {
            ScanSnapshot snapshot = fixtures::snapshot(CleanerModule::systemJunk, QStringLiteral("junk"));
            std::vector<FlaggedTarget> entries;
            for (int k = 0; k < 5000; ++k) // enough to be freed off the GUI thread
                entries.push_back(fixtures::target(QStringLiteral("entry %1").arg(k), 10));
            snapshot.cleanupItems.push_back(
                fixtures::item(CleanerModule::trash, QStringLiteral("trash"), std::move(entries)));
            return snapshot;
        };
        rig.scanNow(CleanerModule::smartScan);
        // Weak pointers, so that the test does not itself keep the records alive and the expiry
        // checks at the end can succeed.
        std::weak_ptr<ResultsRecord> smart = store.cachedState(CleanerModule::smartScan)->record;
        std::weak_ptr<ResultsRecord> trash = store.cachedState(CleanerModule::trash)->record;
        // The reference outlives the temporary pointer from lock() because the store still holds
        // the record. It must not be read after the second scan, which replaces that record. The
        // Trash item was added last, so back() finds it.
        const auto& smartEntries = smart.lock()->results.cleanupItems.back().targets;
        const auto& trashEntries = trash.lock()->results.cleanupItems.back().targets;
        QVERIFY(smartEntries.sharesWith(trashEntries));

        const std::vector<bool> allTicked(5000, true);
        const auto allBut = [&allTicked](size_t t) {
            std::vector<bool> flags = allTicked;
            flags[t] = false;
            return flags;
        };

        // A tick and a Select All on the Trash page write that page's flags alone.
        store.show(CleanerModule::trash);
        const Identifier trashItem = store.cleanupItems().back().id;
        QVERIFY(store.setTargetSelected(trashItem, trashEntries[7].id, false));
        QCOMPARE(trashEntries.flags(), allBut(7));
        QCOMPARE(smartEntries.flags(), allTicked);
        QVERIFY(smartEntries.sharesWith(trashEntries));
        // Clearing the item clears the flag of each of its targets, including the 4999 still
        // ticked.
        QVERIFY(store.setItemsSelected({trashItem}, false));
        QVERIFY(!trashEntries.anySelected());
        QCOMPARE(smartEntries.flags(), allTicked);
        QVERIFY(smartEntries.sharesWith(trashEntries));

        // And the smart page's own ticks are not seen on the Trash page.
        store.show(CleanerModule::smartScan);
        QVERIFY(store.setTargetSelected(store.cleanupItems().back().id, smartEntries[3].id, false));
        QCOMPARE(smartEntries.flags(), allBut(3));
        QVERIFY(!trashEntries.anySelected());
        store.show(CleanerModule::trash);
        QVERIFY(store.setItemsSelected({trashItem}, true));
        QCOMPARE(trashEntries.flags(), allTicked);
        QCOMPARE(smartEntries.flags(), allBut(3));
        QVERIFY(smartEntries.sharesWith(trashEntries));

        rig.scanNow(CleanerModule::smartScan);
        // The old records may be freed on another thread, so the check is repeated until it holds
        // or times out; a single check could come too early.
        QTRY_VERIFY(smart.expired());
        QTRY_VERIFY(trash.expired());
    }

    void generationWrapsAround()
    {
        StoreRig rig({.scanGeneration = std::numeric_limits<uint64_t>::max()});
        // Starting a scan adds one to the generation, and the unsigned 64-bit maximum plus one is
        // 0.
        rig.scanNow(CleanerModule::trash);
        QCOMPARE(rig.store->scanGeneration(), uint64_t(0));
        QCOMPARE(titlesOf(rig.store->cleanupItems()), (QStringList{"scan 1 trash"}));

        // Cancelling at the largest value wraps as well, and the cancelled scan stays inert.
        StoreRig cancelled({.scanGeneration = std::numeric_limits<uint64_t>::max() - 2});
        // From the maximum minus 2, this scan moves the generation to the maximum minus 1, the
        // next start to the maximum, and the invalidation adds one more, which gives 0.
        cancelled.scanNow(CleanerModule::trash);
        cancelled.store->scan(CleanerModule::trash, true);
        cancelled.store->invalidateCurrentScan();
        QCOMPARE(cancelled.store->scanGeneration(), uint64_t(0));
        // Runs the cancelled task late; if its snapshot were accepted, the title checked below
        // would no longer be that of scan 1.
        cancelled.runLast();
        QCOMPARE(titlesOf(cancelled.store->cleanupItems()), (QStringList{"scan 1 trash"}));
    }
};

// Provides a QCoreApplication, so queued calls and the repeated checks have an event loop without
// needing a display.
QTEST_GUILESS_MAIN(CleanerStoreScanTest)
#include "CleanerStoreScanTest.moc"
