/*
 * Checks what CleanerStore shows, caches and announces outside the course of a scan: page
 * switches, selections, byte figures, file candidates, scan labels and the reset for a new
 * language. Most tests fill a StoreRig by a scan, act on the store, then read either the visible
 * page or a module's cached entry. Switching with show() is central: results must come back with
 * their ticks and date, and must not turn up under another module. Tests that depend on time
 * create a FixedClock before they scan. The language is shared by all tests and is therefore reset
 * around each one.
 */
#include "state/CleanerStore.h"

#include "engine/Localization.h"
#include "platform/Services.h"
#include "support/ManualLauncher.h"
#include "support/StoreFixtures.h"

#include <QSignalSpy>
#include <QtTest>

using fixtures::item;
using fixtures::target;

// Lets the two enums be columns of the test data in itemIndices_data. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(CleanerModule)
Q_DECLARE_METATYPE(CleanupFilter)

namespace {

// The status lines of pages without a scan: this one belongs to the smart scan page, the next to a
// module's own page.
const QString smartIntro = QStringLiteral("将检查系统垃圾、大文件、废纸篓、应用残留、性能项目和内存状态。");
const QString moduleIntro = QStringLiteral("尚未扫描，点击扫描此模块。");

// A clock the test moves by hand.
class FixedClock
{
public:
    // withClock resets the time and builds the services, which scope_ then holds for as long as
    // this object lives.
    FixedClock() : scope_(withClock()) {}
    // Works in whole milliseconds: 864000.5 s becomes 864000500 ms. A negative value moves the
    // clock back, which is how the "future" row puts the scan ahead of the present.
    void advance(double seconds) { now() = now().addMSecs(qint64(seconds * 1000)); }
    // One value shared by all FixedClock objects, so the services' clock function needs no
    // capture. Two clocks alive at once would move each other's time.
    static QDateTime& now()
    {
        static QDateTime value;
        return value;
    }

private:
    // Static because it runs while scope_ is still being constructed, when the object is not yet
    // complete.
    static platform::Services withClock()
    {
        // Each new clock starts again from the same moment, so time advanced by an earlier test
        // does not carry over. UTC keeps daylight saving out of the differences.
        now() = QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
        // Starts from a copy of the services in force and replaces just the clock; the others stay
        // as they were.
        platform::Services services = platform::services();
        services.now = [] { return now(); };
        return services;
    }
    platform::ScopedServices scope_;
};

// The items of a snapshot, for a page whose contents the test sets up itself.
ScanSnapshot snapshotWith(std::vector<CleanupItem> items)
{
    // Only the items are replaced. The other fields, file candidates included, remain those of the
    // fixture, so a test that reads candidates has to build them from its own items.
    ScanSnapshot snapshot = fixtures::snapshot(CleanerModule::systemJunk, QStringLiteral("fixture"));
    snapshot.cleanupItems = std::move(items);
    return snapshot;
}

} // namespace

class CleanerStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { L::setCurrent(AppLanguage::chinese); }
    // Runs after a failed test too, so the English set by languageResetDuringScan cannot reach a
    // later one.
    void cleanup() { L::setCurrent(AppLanguage::chinese); }

    void freshStoreShowsSmartScanNotScanned()
    {
        StoreRig rig;
        const CleanerStore& store = *rig.store;
        QCOMPARE(store.activeModule(), CleanerModule::smartScan);
        QCOMPARE(store.lastScanLabel(), QStringLiteral("未扫描"));
        QCOMPARE(store.statusMessage(), smartIntro);
        QCOMPARE(store.diskSummary(), QStringLiteral("点击扫描读取磁盘容量"));
        QVERIFY(store.cleanupItems().empty());
        QVERIFY(store.memorySnapshot() == MemorySnapshot{});
        QVERIFY(!store.isScanning() && !store.isCleaning() && !store.latestReport());
        QCOMPARE(store.scanProgress(), 0.0);
        QVERIFY(store.scanStage().isEmpty());
        // Creating the store scans nothing and checks no permission.
        QCOMPARE(rig.launcher->started(), size_t(0));
        QCOMPARE(rig.fake.hintCalls, 0);

        rig.fake.hints = {fixtures::hint("home", false, {CleanerModule::smartScan})};
        // Saving a page that was never scanned must not create an entry; otherwise the show()
        // below would present cached results instead of the intro.
        rig.store->persistActiveState();
        rig.store->show(CleanerModule::smartScan);
        // show() fetches the hints, which creating the store did not do.
        QCOMPARE(store.permissionHints().size(), size_t(1));
        QCOMPARE(store.statusMessage(), smartIntro);
    }

    void aChangeIsAnnouncedAfterTheValueIsStored()
    {
        StoreRig rig;
        CleanerStore& store = *rig.store;
        QStringList seen;
        // The slot reads the value back from the store, so a signal sent before the value was
        // stored would record the old text.
        connect(&store, &CleanerStore::statusMessageChanged, this,
                [&] { seen << QStringLiteral("status:") + store.statusMessage(); });
        store.setStatusMessage(QStringLiteral("same"));
        store.setStatusMessage(QStringLiteral("same"));
        QCOMPARE(seen, (QStringList{"status:same"}));
        store.setStatusMessage(QStringLiteral("other"));
        QCOMPARE(seen, (QStringList{"status:same", "status:other"}));

        // One announcement per changed field, in the order of the operation's steps; the whole results
        // record is one field, already replaced when it is announced.
        QStringList order;
        // The name is captured by value because the parameter is gone once this helper returns,
        // while the connection lives on; the list is shared by reference so that all signals
        // append to one sequence.
        const auto record = [&](auto signal, const char* name) {
            connect(&store, signal, this, [&order, name] { order << QString::fromLatin1(name); });
        };
        record(&CleanerStore::activeModuleChanged, "activeModule");
        record(&CleanerStore::resultsChanged, "results");
        record(&CleanerStore::selectionChanged, "selection");
        record(&CleanerStore::permissionHintsChanged, "permissionHints");
        record(&CleanerStore::scanProgressChanged, "scanProgress");
        record(&CleanerStore::scanStageChanged, "scanStage");
        record(&CleanerStore::isScanningChanged, "isScanning");
        record(&CleanerStore::isCleaningChanged, "isCleaning");
        record(&CleanerStore::statusMessageChanged, "statusMessage");
        record(&CleanerStore::lastScanLabelChanged, "lastScanLabel");
        record(&CleanerStore::latestReportChanged, "latestReport");
        QStringList readAtResults;
        connect(&store, &CleanerStore::resultsChanged, this, [&] {
            // Adds four entries per announcement: disk summary, number of items, number of memory
            // apps, number of hints. Reading them inside the slot would reveal a record replaced
            // field by field, as a mix of old and new values.
            readAtResults << store.diskSummary() << QString::number(store.cleanupItems().size())
                          << QString::number(store.memoryApps().size())
                          << QString::number(store.permissionHints().size());
        });
        rig.fake.onScan = [](CleanerModule, const StoreEngine::Progress&) {
            return snapshotWith({item(CleanerModule::systemJunk, "junk", {target("a", 10)})});
        };
        rig.scanNow(CleanerModule::systemJunk);
        QCOMPARE(order.count(QStringLiteral("results")), 1);
        // Entry 1 is the number of items as seen during the announcement; it must already equal
        // the final one.
        QCOMPARE(readAtResults.at(1), QString::number(store.cleanupItems().size()));
        QVERIFY(!store.cleanupItems().empty());

        // The three lists are emptied so that the comparisons below see the page switch alone.
        order.clear();
        readAtResults.clear();
        seen.clear();
        rig.fake.hints = {fixtures::hint("home", false, {CleanerModule::smartScan})};
        // The hint count becomes 1 here, yet permissionHints is missing from the expected order,
        // because the hints arrive as part of the results record.
        store.show(CleanerModule::smartScan);
        // No clean left a report, so that field does not change.
        QCOMPARE(order, (QStringList{"activeModule", "scanProgress", "scanStage", "results", "statusMessage",
                                     "lastScanLabel"}));
        // The not-scanned record, whole: nothing of the junk scan is left in any of its fields.
        QCOMPARE(readAtResults, (QStringList{L::tr(QStringLiteral("点击扫描读取磁盘容量")), "0", "0", "1"}));
        QCOMPARE(seen, (QStringList{"status:" + smartIntro}));

        // Back to the junk page: its cached record comes back as one announcement, then the texts saying so;
        // the progress and stage stay as they were.
        order.clear();
        // The order is compared exactly. For a cached page the scan label comes before the status
        // line, the reverse of the not-scanned page above.
        store.show(CleanerModule::systemJunk);
        QCOMPARE(order, (QStringList{"activeModule", "results", "lastScanLabel", "statusMessage"}));
        QVERIFY(!store.cleanupItems().empty());
    }

    // The expected numbers are positions in the store's full list and not in the filtered one, so
    // the first large-files item is 3 and not 0.
    void itemIndices_data()
    {
        QTest::addColumn<CleanerModule>("module");
        QTest::addColumn<CleanupFilter>("filter");
        QTest::addColumn<std::vector<int>>("expected");
        // The fixture list: 0 junk safe selected; 1 junk cautious; 2 junk safe selected with no target
        // selected; 3 large safe preview-only; 4 large safe selected of 0 bytes.
        QTest::newRow("junk all") << CleanerModule::systemJunk << CleanupFilter::all
                                  << std::vector<int>{0, 1, 2};
        QTest::newRow("junk recommended")
            << CleanerModule::systemJunk << CleanupFilter::recommended << std::vector<int>{0, 2};
        QTest::newRow("junk selected")
            << CleanerModule::systemJunk << CleanupFilter::selected << std::vector<int>{0};
        // Item 1 drops out for its risk and item 3 because it cannot be cleaned. Ticks and sizes
        // do not matter to this filter: item 2 stays without a ticked target, and item 4 with 0
        // bytes.
        QTest::newRow("smart recommended")
            << CleanerModule::smartScan << CleanupFilter::recommended << std::vector<int>{0, 2, 4};
        QTest::newRow("smart selected")
            << CleanerModule::smartScan << CleanupFilter::selected << std::vector<int>{0};
        QTest::newRow("large all") << CleanerModule::largeFiles << CleanupFilter::all
                                   << std::vector<int>{3, 4};
        // No item belongs to this module, which must give an empty list.
        QTest::newRow("trash all") << CleanerModule::trash << CleanupFilter::all << std::vector<int>{};
    }

    void itemIndices()
    {
        QFETCH(CleanerModule, module);
        QFETCH(CleanupFilter, filter);
        QFETCH(std::vector<int>, expected);
        StoreRig rig;
        loadQueryFixture(rig);
        QCOMPARE(rig.store->itemIndices(module, filter), expected);
    }

    void selectionAndByteQueries()
    {
        StoreRig rig;
        loadQueryFixture(rig);
        const CleanerStore& store = *rig.store;
        // The smart scan page covers the items of all modules, a module's page just its own.
        QCOMPARE(store.items(CleanerModule::smartScan).size(), size_t(5));
        QCOMPARE(store.items(CleanerModule::largeFiles).size(), size_t(2));

        // Only item 0: item 2 selects no target, item 3 is not cleanable, item 4 has no byte.
        const auto selected = store.selectedItems(CleanerModule::smartScan);
        QCOMPARE(selected.size(), size_t(1));
        QCOMPARE(selected[0].title, QStringLiteral("junk safe"));
        // Target "a" alone gives the 300; "b" belongs to the same selected item but is unticked,
        // so its 100 bytes are left out.
        QCOMPARE(store.selectedBytes(CleanerModule::smartScan), int64_t(300));
        QCOMPARE(store.selectedBytes(CleanerModule::largeFiles), int64_t(0));
        // Whole sizes of cleanable items, selected or not; the preview-only item counts nothing.
        QCOMPARE(store.cleanableBytes(CleanerModule::systemJunk), int64_t(400 + 50 + 70));
        QCOMPARE(store.cleanableBytes(CleanerModule::largeFiles), int64_t(0));
        QCOMPARE(store.cleanableBytes(CleanerModule::trash), int64_t(0));
    }

    void figuresCountEachPathOnce()
    {
        const auto at = [](const char* path, int64_t bytes, bool selected = true) {
            auto t = target(QString::fromUtf8(path), bytes, selected);
            // Replaces the path that the fixture derives from the name, so that two items can
            // point at the same file.
            t.record.url = path;
            return t;
        };
        StoreRig rig;
        rig.fake.onScan = [&](CleanerModule, const StoreEngine::Progress&) {
            // Two paths occur twice. old.dmg is in "downloads" and "large", and the Safari cache
            // is in "caches" and, with a trailing slash, in "safari"; the slash must not make it
            // another path. The Safari target is unticked in the first and ticked in the second,
            // which is enough for its 40 bytes to count as selected.
            auto snapshot = snapshotWith({
                item(CleanerModule::systemJunk, "caches",
                     {at("/h/Caches/app", 100), at("/h/Caches/Safari", 40, false)}),
                item(CleanerModule::systemJunk, "downloads", {at("/h/Downloads/old.dmg", 1000)}),
                item(CleanerModule::largeFiles, "large", {at("/h/Downloads/old.dmg", 1000)}, true, false),
                item(CleanerModule::privacy, "safari", {at("/h/Caches/Safari/", 40)}),
                item(CleanerModule::memoryOptimization, "memory", {at("/dev/null", 7000)}),
            });
            // Replaces the fixture's candidates with ones built from these items, so that the
            // names compared at the end come from this list.
            snapshot.fileCandidates = CleanerStore::fileCandidates(snapshot.cleanupItems);
            return snapshot;
        };
        rig.scanNow(CleanerModule::smartScan);
        const CleanerStore& store = *rig.store;

        // The disk: every path once, no memory; the completion sentence says the same.
        QCOMPARE(store.cleanableBytes(CleanerModule::smartScan), int64_t(100 + 40 + 1000));
        QCOMPARE(store.statusMessage(),
                 L::tr("扫描完成，发现 %@ 可清理空间", {formattedBytes(100 + 40 + 1000)}));
        // A clean of the selection frees each path once, and the memory estimate is released too.
        QCOMPARE(store.selectedBytes(CleanerModule::smartScan), int64_t(100 + 40 + 1000 + 7000));
        // Each page counts its own items; the memory page's figure is the memory estimate.
        QCOMPARE(store.cleanableBytes(CleanerModule::largeFiles), int64_t(1000));
        QCOMPARE(store.cleanableBytes(CleanerModule::memoryOptimization), int64_t(7000));
        QCOMPARE(store.selectedBytes(CleanerModule::memoryOptimization), int64_t(7000));

        QStringList names;
        for (const auto& candidate : store.fileCandidates())
            names << candidate.name;
        // Ordered by size, 1000, 100, 40, with one name per path. Safari appears without the
        // slash, so the first occurrence was kept, and the 7000-byte memory item is left out
        // because it is no file on the disk.
        QCOMPARE(names, (QStringList{"/h/Downloads/old.dmg", "/h/Caches/app", "/h/Caches/Safari"}));
    }

    void permissionLimitations()
    {
        StoreRig rig;
        rig.store->setPermissionHints({fixtures::hint("home", false, {CleanerModule::systemJunk}),
                                       fixtures::hint("mail", false, {CleanerModule::privacy}),
                                       fixtures::hint("granted", true, {CleanerModule::privacy})});
        const auto titles = [&](CleanerModule module) {
            QStringList result;
            for (const auto& hint : rig.store->permissionLimitations(module))
                result << hint.title;
            return result;
        };
        // The smart scan is limited by each missing permission, although neither hint lists it; a
        // module's page is limited only by hints that name it. The granted hint limits nothing,
        // even for the privacy page it lists.
        QCOMPARE(titles(CleanerModule::smartScan), (QStringList{"home", "mail"}));
        QCOMPARE(titles(CleanerModule::privacy), (QStringList{"mail"}));
        QCOMPARE(titles(CleanerModule::trash), QStringList{});
    }

    void neverScannedPageIsNotSaved()
    {
        StoreRig rig;
        rig.fake.hints = {fixtures::hint("home", true, {CleanerModule::smartScan})};
        rig.store->show(CleanerModule::systemJunk);
        QCOMPARE(rig.store->activeModule(), CleanerModule::systemJunk);
        QCOMPARE(rig.store->statusMessage(), moduleIntro);
        QCOMPARE(rig.store->lastScanLabel(), QStringLiteral("未扫描"));
        // The hint names another module and is still held here: the page keeps all hints, and
        // permissionLimitations does the choosing.
        QCOMPARE(rig.store->permissionHints().size(), size_t(1));
        // Leaving a page is when it could be saved, so the switch has to come before the check
        // that no entry exists.
        rig.store->show(CleanerModule::trash);
        QVERIFY(!rig.store->hasCachedState(CleanerModule::systemJunk));
        rig.store->show(CleanerModule::systemJunk);
        QCOMPARE(rig.store->statusMessage(), moduleIntro);
    }

    void cachedPageComesBackWithItsSelection()
    {
        FixedClock clock;
        StoreRig rig;
        rig.scanNow(CleanerModule::systemJunk);
        // A copy, because the page's own items are replaced when another page is shown.
        const CleanupItem scanned = rig.store->cleanupItems().at(0);
        QVERIFY(rig.store->setItemSelected(scanned.id, false));

        // 30 seconds is under a minute, so the label still reads as just now when the page
        // returns.
        clock.advance(30);
        rig.store->show(CleanerModule::largeFiles);
        QVERIFY(rig.store->cleanupItems().empty());
        rig.store->show(CleanerModule::systemJunk);
        QCOMPARE(rig.store->statusMessage(), QStringLiteral("显示来自单独扫描的缓存结果，上次扫描：刚刚。"));
        QCOMPARE(rig.store->cleanupItems().at(0).id, scanned.id);
        QVERIFY(!rig.store->cleanupItems().at(0).isSelected);

        // The entry keeps its scan's date while its contents follow the page.
        clock.advance(3600 * 2);
        // The page is left two hours after it was last shown. If leaving it renewed the entry's
        // date, the label would read as just now; counted from the scan, 7230 s gives 2 hours.
        rig.store->show(CleanerModule::largeFiles);
        rig.store->show(CleanerModule::systemJunk);
        QCOMPARE(rig.store->lastScanLabel(), QStringLiteral("2 小时前"));
    }

    void smartScanFillsEveryModule()
    {
        FixedClock clock;
        StoreRig rig;
        ScanSnapshot smart = fixtures::snapshot(CleanerModule::smartScan, QStringLiteral("smart"));
        // Gives the memory page an item and the junk page a second one, so the split by module can
        // be checked with zero, one and two items.
        smart.cleanupItems.push_back(
            item(CleanerModule::memoryOptimization, "memory", {target("ram", 4000)}));
        smart.cleanupItems.push_back(item(CleanerModule::systemJunk, "junk 2", {target("small", 10)}));
        rig.fake.onScan = [&](CleanerModule, const StoreEngine::Progress&) { return smart; };
        rig.scanNow(CleanerModule::smartScan);

        for (const CleanerModule module : Enums::allModules())
            QVERIFY(rig.store->hasCachedState(module));
        // Copied because the cache changes below, while the smart scan's date is needed for a
        // later comparison.
        const auto junk = *rig.store->cachedState(CleanerModule::systemJunk);
        QCOMPARE(junk.results().cleanupItems.size(), size_t(2));
        QCOMPARE(junk.source, QStringLiteral("智能扫描"));
        QCOMPARE(junk.results().diskSummary, QStringLiteral("smart disk"));
        QCOMPARE(junk.results().startupItems.size(), size_t(1));
        // A module's own largest targets, built from its items.
        QCOMPARE(junk.results().fileCandidates.size(), size_t(2));
        // Largest first: the fixture's target comes before the 10-byte "small".
        QCOMPARE(junk.results().fileCandidates[0].name, QStringLiteral("smart.bin"));
        // The entry does hold the 4000-byte "ram" target, but memory is not a file and yields no
        // candidate.
        QVERIFY(rig.store->cachedState(CleanerModule::memoryOptimization)->results().fileCandidates.empty());
        // A module for which the smart scan found nothing still gets an entry, with the shared
        // parts such as the memory apps filled in; this keeps "found nothing" apart from "not
        // scanned".
        QVERIFY(rig.store->cachedState(CleanerModule::trash)->results().cleanupItems.empty());
        QCOMPARE(rig.store->cachedState(CleanerModule::trash)->results().memoryApps.size(), size_t(1));
        // The smart scan's own entry keeps the engine's candidates.
        QCOMPARE(rig.store->cachedState(CleanerModule::smartScan)->results().fileCandidates[0].name,
                 QStringLiteral("smart"));

        // A single scan afterwards replaces its own entry only.
        clock.advance(120);
        // Without a handler, the rig's engine returns its default snapshots again.
        rig.fake.onScan = nullptr;
        rig.store->show(CleanerModule::trash);
        rig.scanNow(CleanerModule::trash);
        QCOMPARE(rig.store->cachedState(CleanerModule::trash)->source, QStringLiteral("单独扫描"));
        // Both entries came from the smart scan and carry its one date, so equality shows that the
        // Trash scan left this one alone. That date lies 120 s back, which gives the 2 minutes in
        // the sentence below.
        QCOMPARE(rig.store->cachedState(CleanerModule::largeFiles)->scannedAt, junk.scannedAt);
        rig.store->show(CleanerModule::largeFiles);
        QCOMPARE(rig.store->statusMessage(),
                 QStringLiteral("显示来自智能扫描的缓存结果，上次扫描：2 分钟前。"));
    }

    void emptiedPageKeepsItsEntry()
    {
        StoreRig rig;
        rig.scanNow(CleanerModule::trash);
        const auto before = *rig.store->cachedState(CleanerModule::trash);
        rig.fake.onScan = [](CleanerModule, const StoreEngine::Progress&) { return snapshotWith({}); };
        rig.scanNow(CleanerModule::trash);
        // Saves the page while it has no items; an empty list must not be mistaken for a page that
        // was never scanned, which would lose the entry.
        rig.store->persistActiveState();
        const auto after = *rig.store->cachedState(CleanerModule::trash);
        QVERIFY(after.results().cleanupItems.empty());
        QCOMPARE(after.source, QStringLiteral("单独扫描"));
        // No FixedClock here, so both scans may fall within the same millisecond and the dates may
        // be equal.
        QVERIFY(after.scannedAt >= before.scannedAt);
    }

    void fileCandidatesFromItems()
    {
        std::vector<CleanupItem> items;
        items.push_back(item(CleanerModule::memoryOptimization, "memory", {target("ram", 9000)}));
        // The item is neither cleanable nor selected, yet its targets count. "a0" is dropped for
        // its 0 bytes, and "a1" ties with "b1" at 100 to test the order of equal sizes.
        items.push_back(item(CleanerModule::systemJunk, "a",
                             {target("a1", 100), target("a0", 0), target("a2", 500)}, false, false));
        items.push_back(item(CleanerModule::trash, "b", {target("b1", 100, false), target("b2", 700)}));
        auto candidates = CleanerStore::fileCandidates(items);
        QStringList names;
        for (const auto& c : candidates)
            names << c.name;
        // Largest first; equal sizes in item order, then target order; selection and cleanability ignored.
        QCOMPARE(names, (QStringList{"b2", "a2", "a1", "b1"}));
        QCOMPARE(candidates[0].modified, QStringLiteral("modified b2"));
        QCOMPARE(candidates[0].location, QStringLiteral("~/nowhere"));
        QCOMPARE(candidates[0].size, formattedBytes(700));
        QCOMPARE(candidates[0].url, std::filesystem::path("/nowhere/b2"));

        std::vector<FlaggedTarget> many;
        // Twelve targets of 10 to 21 bytes, named by their index, so that a larger name means a
        // larger target.
        for (int i = 0; i < 12; ++i)
            many.push_back(target(QString::number(i), 10 + i));
        candidates = CleanerStore::fileCandidates({item(CleanerModule::largeFiles, "many", many)});
        // The list ends at eight: of names 0 to 11, the largest are 11 down to 4.
        QCOMPARE(candidates.size(), size_t(8));
        QCOMPARE(candidates.front().name, QStringLiteral("11"));
        QCOMPARE(candidates.back().name, QStringLiteral("4"));
    }

    // The rows stand on both sides of the limits at 60, 3600 and 86400 seconds. Units are cut off
    // and not rounded: 119 s is 1 minute and 7199 s is 1 hour. A scan date in the future reads as
    // just now, so no negative count appears.
    void relativeScanLabel_data()
    {
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<QString>("label");
        QTest::newRow("future") << -500.0 << "刚刚";
        QTest::newRow("59.9 s") << 59.9 << "刚刚";
        QTest::newRow("60 s") << 60.0 << "1 分钟前";
        QTest::newRow("119 s") << 119.0 << "1 分钟前";
        QTest::newRow("3599 s") << 3599.0 << "59 分钟前";
        QTest::newRow("3600 s") << 3600.0 << "1 小时前";
        QTest::newRow("7199 s") << 7199.0 << "1 小时前";
        QTest::newRow("86399 s") << 86399.0 << "23 小时前";
        QTest::newRow("86400 s") << 86400.0 << "1 天前";
        QTest::newRow("10 days") << 864000.5 << "10 天前";
    }

    void relativeScanLabel()
    {
        QFETCH(double, elapsed);
        QFETCH(QString, label);
        FixedClock clock;
        // Has to be a copy: now() returns a reference to the shared time, which advance() changes.
        const QDateTime then = FixedClock::now();
        clock.advance(elapsed);
        QCOMPARE(CleanerStore::relativeScanLabel(then), label);
    }

    void languageResetDuringScan()
    {
        StoreRig rig;
        rig.scanNow(CleanerModule::systemJunk);
        rig.store->setLatestReport(reportFor({}));
        // Started without clearing the report, so that one is still there for the reset to remove.
        rig.store->scan(CleanerModule::systemJunk, false);
        QVERIFY(rig.store->isScanning());

        // The language comes first, because the reset writes its texts in the language that is
        // current when it runs.
        L::setCurrent(AppLanguage::english);
        rig.store->resetForLanguageChange();
        QVERIFY(!rig.store->isScanning());
        QVERIFY(rig.launcher->stopRequested(1));
        QCOMPARE(rig.store->statusMessage(), QStringLiteral("Not scanned yet. Click to scan this module."));
        QCOMPARE(rig.store->lastScanLabel(), QStringLiteral("Not scanned"));
        QCOMPARE(rig.store->diskSummary(), QStringLiteral("Click Scan to read disk capacity"));
        QVERIFY(!rig.store->latestReport());
        // Entries hold finished texts such as their source label, which would stay in the old
        // language, so all of them have to go.
        for (const CleanerModule module : Enums::allModules())
            QVERIFY(!rig.store->hasCachedState(module));

        // The scan's late outcome changes nothing.
        rig.run(1);
        // The stopped task has now run; a late snapshot that was accepted would fill the page or
        // create an entry again.
        QVERIFY(rig.store->cleanupItems().empty());
        QCOMPARE(rig.store->statusMessage(), QStringLiteral("Not scanned yet. Click to scan this module."));
        QVERIFY(!rig.store->hasCachedState(CleanerModule::systemJunk));
    }

    void selectionWritesGoByIdentifier()
    {
        StoreRig rig;
        // Starts with both targets unticked and the item unselected, so each flag seen later comes
        // from a write in this test. Each call builds the items anew, which gives them new
        // identifiers.
        rig.fake.onScan = [](CleanerModule, const StoreEngine::Progress&) {
            return snapshotWith({item(CleanerModule::systemJunk, "junk",
                                      {target("a", 10, false), target("b", 20, false)}, true, false)});
        };
        rig.scanNow(CleanerModule::systemJunk);
        QSignalSpy changes(rig.store.get(), &CleanerStore::selectionChanged);
        // A selection write keeps the record's items and targets: the record itself is not announced.
        QSignalSpy replaced(rig.store.get(), &CleanerStore::resultsChanged);
        // A copy with the identifiers of this scan, used after the rescan as an example of
        // outdated ones.
        const CleanupItem first = rig.store->cleanupItems().at(0);

        // A target ticked on its own brings the item's flag along; unticking the last clears it.
        QVERIFY(rig.store->setTargetSelected(first.id, first.targets[1].id, true));
        QVERIFY(rig.store->cleanupItems()[0].isSelected);
        QCOMPARE(rig.store->selectedBytes(CleanerModule::systemJunk), int64_t(20));
        QVERIFY(rig.store->setTargetSelected(first.id, first.targets[1].id, false));
        QVERIFY(!rig.store->cleanupItems()[0].isSelected);

        QVERIFY(rig.store->setItemSelected(first.id, true));
        // Selecting the item ticks both of its targets, 10 + 20.
        QCOMPARE(rig.store->selectedBytes(CleanerModule::systemJunk), int64_t(30));
        // Three writes took effect, two on the target and one on the item, with one announcement
        // each.
        QCOMPARE(changes.count(), 3);
        QCOMPARE(replaced.count(), 0);

        // Identifiers of a replaced scan, or of nothing, write nothing.
        QVERIFY(!rig.store->setTargetSelected(first.id, newIdentifier(), false));
        rig.scanNow(CleanerModule::systemJunk);
        changes.clear();
        QVERIFY(!rig.store->setItemSelected(first.id, true));
        QVERIFY(!rig.store->setTargetSelected(first.id, first.targets[0].id, true));
        // Neither identifier is known, so the whole call reports that it wrote nothing.
        QVERIFY(!rig.store->setItemsSelected({first.id, newIdentifier()}, true));
        QCOMPARE(changes.count(), 0);
        QVERIFY(!rig.store->cleanupItems()[0].isSelected);

        const CleanupItem fresh = rig.store->cleanupItems().at(0);
        // One identifier is outdated and one current: the unknown one is skipped, the other is
        // written, and the call still succeeds with a single announcement.
        QVERIFY(rig.store->setItemsSelected({first.id, fresh.id}, true));
        QCOMPARE(changes.count(), 1);
        QVERIFY(rig.store->cleanupItems()[0].targets.isSelected(0));
    }

    // A cancelled rescan of another module leaves the shown results filed under their own module.
    void cancelledRescanKeepsResultsUnderTheirModule()
    {
        StoreRig rig;
        rig.scanNow(CleanerModule::smartScan);
        const auto smartItems = rig.store->cleanupItems().size();
        // Makes performance the active module at once, while the page still shows the smart scan's
        // items. From here on the active module and the owner of the results differ.
        rig.store->scan(CleanerModule::performance, false);
        rig.store->invalidateCurrentScan();
        rig.store->finishCancelledScan();
        QCOMPARE(rig.store->activeModule(), CleanerModule::performance);

        // Leaving the page files its results. They have to go by the module they were scanned for;
        // going by the active one would put the whole smart scan under performance.
        rig.store->show(CleanerModule::trash);
        // The performance page was filled by the smart scan; it must not hold all the smart scan's items.
        QVERIFY(rig.store->cachedState(CleanerModule::performance)->results().cleanupItems.empty());
        QCOMPARE(rig.store->cachedState(CleanerModule::smartScan)->results().cleanupItems.size(), smartItems);

        // A failed rescan: the module it was for gets no entry from the page that stayed up.
        StoreRig other;
        other.scanNow(CleanerModule::systemJunk);
        other.fake.onScan = [](CleanerModule, const StoreEngine::Progress&) -> ScanSnapshot {
            throw std::runtime_error("disk gone");
        };
        // Large files becomes the active module although the junk results stay on the page, since
        // the scan brings nothing to replace them.
        other.store->scan(CleanerModule::largeFiles, true);
        other.runLast();
        QCOMPARE(other.store->statusMessage(), QStringLiteral("扫描失败：disk gone"));
        other.store->show(CleanerModule::trash);
        QVERIFY(!other.store->hasCachedState(CleanerModule::largeFiles));
        QCOMPARE(other.store->cachedState(CleanerModule::systemJunk)->results().cleanupItems.size(),
                 size_t(1));
    }

private:
    // Fills the store with the five items that the index and byte tests refer to by position, so a
    // change of order or size here changes their expected values.
    static void loadQueryFixture(StoreRig& rig)
    {
        rig.fake.onScan = [](CleanerModule, const StoreEngine::Progress&) {
            // After the targets come whether the item is cleanable, whether it is selected, and
            // its risk. "preview" is selected but not cleanable, and "empty" has a ticked target
            // of 0 bytes, two cases that must not count as selected.
            return snapshotWith({
                item(CleanerModule::systemJunk, "junk safe", {target("a", 300), target("b", 100, false)}),
                item(CleanerModule::systemJunk, "junk cautious", {target("c", 50)}, true, false,
                     CleanupRisk::cautious),
                item(CleanerModule::systemJunk, "junk no target", {target("d", 70, false)}),
                item(CleanerModule::largeFiles, "preview", {target("e", 900)}, false, true),
                item(CleanerModule::largeFiles, "empty", {target("f", 0)}),
            });
        };
        // Run as a smart scan because the list mixes two modules, and that page keeps them
        // together.
        rig.scanNow(CleanerModule::smartScan);
    }
};

// The moc file is included below because the test class, with its Q_OBJECT, is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(CleanerStoreTest)
#include "CleanerStoreTest.moc"
