/*
 * Holds the selection figures that CleanerStore keeps against figures counted again from the
 * items, and checks the change signal and the records behind the pages. Each test gives a StoreRig
 * a scan handler with hand-made items, scans once, then writes ticks through the store.
 * compareWithFreshCount is the yardstick of the random test: it takes distinct paths and bytes
 * from CleanerService and counts items and risks itself. The paths nest, repeat and cross modules,
 * so one tick can bear on the figures of several items.
 */
#include "engine/DiskFigures.h"
#include "state/CleanerStore.h"
#include "support/ManualLauncher.h"
#include "support/StoreFixtures.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

using fixtures::item;
using fixtures::target;

// Makes the type known to Qt's metatype system, through which the "page" column stores and fetches
// its values.
Q_DECLARE_METATYPE(CleanerModule)

namespace {

FlaggedTarget at(const std::string& path, int64_t bytes, bool selected = true)
{
    FlaggedTarget result = target(QString::fromStdString(path), bytes, selected);
    // The url gets the path exactly as written, so untidy spellings such as "/n//c/d" are not
    // tidied by this helper.
    result.record.url = path;
    return result;
}

bool admits(CleanerModule module, const CleanupItem& item)
{
    // The smart scan page takes in every item; any other page takes only the items of its own
    // module.
    return module == CleanerModule::smartScan || item.module == module;
}

bool chosen(CleanerModule module, const CleanupItem& item)
{
    // Flags alone are not enough: an item whose ticked paths add up to 0 bytes is not chosen. It
    // is then missing from the item and risk counts, although its paths still enter the path
    // count.
    return admits(module, item) && item.isSelected && item.isCleanable && item.selectedBytes() >= 1;
}

// The figures counted afresh from the flags, as the disk figures give them.
void compareWithFreshCount(const CleanerStore& store, const QString& step)
{
    // The QVERIFY2 macros below return from this function only, so a caller that loops has to ask
    // QTest::currentTestFailed() before it goes on.
    const std::vector<CleanupItem>& items = store.cleanupItems();
    for (const CleanerModule module : Enums::allModules()) {
        const QString where = step + QLatin1Char(' ') + Enums::rawValue(module);
        const auto inModule = [module](const CleanupItem& item) { return admits(module, item); };
        const auto isChosen = [module](const CleanupItem& item) { return chosen(module, item); };
        // The expected value comes from the service's own rule for enclosing and repeated paths,
        // so this check does not restate that rule.
        QVERIFY2(store.selectedBytes(module) == CleanerService::selectedBytes(items, isChosen),
                 qPrintable(where));
        // Every ticked path of the selected, cleanable items once, 0 bytes or not, and a ticked memory
        // placeholder as one.
        int64_t paths = int64_t(CleanerService::selectedDistinctTargets(items, inModule).size());
        // Adds the ticked flags of the memory items on top of the service's list. A selected,
        // cleanable memory item with one ticked path adds 1.
        for (const auto& item : items)
            if (inModule(item) && item.module == CleanerModule::memoryOptimization && item.isSelected &&
                item.isCleanable)
                paths += int64_t(std::count(item.targets.flags().begin(), item.targets.flags().end(), true));
        QVERIFY2(store.selectedPathCount(module) == paths, qPrintable(where));
        int64_t cleanable = CleanerService::cleanableBytes(items, inModule);
        // The memory page expects the plain sum of the bytes of its cleanable items, ticked or
        // not. The smart scan page, which also admits memory items, keeps the service's figure.
        if (module == CleanerModule::memoryOptimization) {
            cleanable = 0;
            for (const auto& item : items)
                if (inModule(item) && item.isCleanable)
                    cleanable += item.bytes;
        }
        QVERIFY2(store.cleanableBytes(module) == cleanable, qPrintable(where));
        int64_t count = 0;
        // Indexed by the numeric value of CleanupRisk, so the size has to stay above the largest
        // enumerator.
        std::array<int64_t, 4> byRisk{};
        for (const auto& item : items) {
            if (isChosen(item)) {
                ++count;
                ++byRisk[size_t(item.risk)];
            }
        }
        QVERIFY2(store.selectedItemCount(module) == count, qPrintable(where));
        for (const CleanupRisk risk : Enums::allRisks())
            QVERIFY2(store.selectedRiskCount(module, risk) == byRisk[size_t(risk)], qPrintable(where));
    }
    for (const auto& item : items) {
        // Every item on the page is compared with its own answers here, including those that are
        // not selected or not cleanable and so were left out of the chosen counts.
        const SelectionFigures::ItemFigures figures = store.itemFigures(item);
        QVERIFY2(figures.selectedBytes(item) == item.selectedBytes(), qPrintable(step));
        QVERIFY2(figures.selectedFiles(item) == item.selectedFiles(), qPrintable(step));
        QVERIFY2((figures.tickedTargets > 0) == item.hasSelectedTarget(), qPrintable(step));
    }
}

} // namespace

class StoreSelectionFiguresTest : public QObject
{
    Q_OBJECT

private slots:
    // Paths that enclose or repeat each other within an item and across items and modules; the kept
    // figures follow random writes exactly as a fresh count would give them.
    void keptFiguresEqualAFreshCount_data()
    {
        QTest::addColumn<std::vector<CleanupItem>>("items");
        QTest::addColumn<CleanerModule>("page");
        // "/n/a" encloses "/n/a/x", which encloses "/n/a/x/deep", each in a different module.
        // "/n/ab" begins with the same letters as "/n/a" but does not lie inside it, so a
        // comparison of bare text prefixes would go wrong here.
        const auto nested = std::vector<CleanupItem>{
            item(CleanerModule::systemJunk, "caches", {at("/n/a", 100), at("/n/b", 7)}),
            item(CleanerModule::trash, "trash", {at("/n/a/x", 30), at("/n/a/y", 20), at("/n/c", 5)}),
            item(CleanerModule::largeFiles, "deep", {at("/n/a/x/deep", 9)}, true, true,
                 CleanupRisk::cautious),
            item(CleanerModule::privacy, "beside", {at("/n/ab", 3)}, true, false, CleanupRisk::high)};
        QTest::newRow("nested across modules") << nested << CleanerModule::smartScan;
        // The same items seen from the trash page, where the enclosing "/n/a" belongs to another
        // module.
        QTest::newRow("nested, on one module's page") << nested << CleanerModule::trash;
        // "/n/a" occurs four times with the sizes 10, 12, 14 and 15, so the figures show which
        // copy is counted as ticks come and go.
        QTest::newRow("repeated paths")
            << std::vector<CleanupItem>{item(CleanerModule::systemJunk, "one",
                                             {at("/n/a", 10), at("/n/a", 12)}),
                                        item(CleanerModule::privacy, "two",
                                             {at("/n/a", 14), at("/n/a/b", 4)}),
                                        item(CleanerModule::systemJunk, "three",
                                             {at("/n/a/b", 6), at("/n/a", 15)}, true, false)}
            << CleanerModule::smartScan;
        // "/" encloses every other path. The untidy spellings name "/n/c", "/n/c/d" and "/n/c/e",
        // and the last of them is also listed plainly with 4 bytes instead of 1.
        QTest::newRow("root and untidy paths")
            << std::vector<CleanupItem>{item(CleanerModule::systemJunk, "root", {at("/", 50)}, true, false),
                                        item(CleanerModule::trash, "untidy",
                                             {at("/n/./c/", 8), at("/n//c/d", 2), at("/n/c/../c/e", 1)}),
                                        item(CleanerModule::largeFiles, "plain",
                                             {at("/n/c/e", 4), at("/m", 6)})}
            << CleanerModule::smartScan;
        // Folders of 0 bytes enclose files that have a size: "/n/z" holds "/n/z/f" with 11 bytes.
        // One item has no paths at all, which the random writes below must cope with.
        QTest::newRow("previews, memory and empty folders")
            << std::vector<CleanupItem>{item(CleanerModule::systemJunk, "preview",
                                             {at("/n/p", 40), at("/n/p/q", 3)}, false, true),
                                        item(CleanerModule::trash, "empty folder",
                                             {at("/n/p/q", 0), at("/n/z", 0)}),
                                        item(CleanerModule::trash, "inside empty",
                                             {at("/n/z/f", 11), at("/n/p/q/r", 2)}),
                                        item(CleanerModule::memoryOptimization, "memory",
                                             {at("/memory", 500)}),
                                        item(CleanerModule::appUninstaller, "no paths", {}),
                                        item(CleanerModule::appUninstaller, "app",
                                             {at("/n/App", 70), at("/n/App/Contents", 20)}, true, true,
                                             CleanupRisk::previewOnly)}
            << CleanerModule::smartScan;
    }

    void keptFiguresEqualAFreshCount()
    {
        QFETCH(std::vector<CleanupItem>, items);
        QFETCH(CleanerModule, page);
        StoreRig rig;
        // Items are captured by value and the module argument is ignored, so any scan returns the
        // same list.
        rig.fake.onScan = [items](CleanerModule, const StoreEngine::Progress&) {
            ScanSnapshot snapshot{};
            snapshot.cleanupItems = items;
            return snapshot;
        };
        rig.scanNow(CleanerModule::smartScan);
        // The scan is always the smart scan; a module's page is then opened from its result.
        if (page != CleanerModule::smartScan)
            rig.store->show(page);
        CleanerStore& store = *rig.store;
        compareWithFreshCount(store, QStringLiteral("scanned"));

        // The seed is fixed, so a failing step comes up again at the same number with the same
        // writes.
        QRandomGenerator random(20240501);
        for (int step = 0; step < 400; ++step) {
            const std::vector<CleanupItem>& shown = store.cleanupItems();
            const CleanupItem& one = shown[random.bounded(int(shown.size()))];
            const bool value = random.bounded(2) == 1;
            // Kinds 0 to 3 tick one path, 4 writes one item and 5 writes several. A tick drawn for
            // an item without paths falls through to the last branch, because there is no index to
            // draw from an empty list.
            const int kind = random.bounded(6);
            QString what;
            if (kind < 4 && !one.targets.empty()) {
                const CleanupTarget& path = one.targets[random.bounded(int(one.targets.size()))];
                // The label is put together before the write, while the references into the
                // store's items still describe what was picked.
                what = QStringLiteral("tick %1 %2").arg(path.name).arg(value);
                store.setTargetSelected(one.id, path.id, value);
            } else if (kind == 4) {
                what = QStringLiteral("item %1 %2").arg(one.title).arg(value);
                store.setItemSelected(one.id, value);
            } else {
                std::vector<Identifier> ids;
                // Each item joins by a coin toss, so the list can also be empty, and a write that
                // names no item is tried as well.
                for (const auto& each : shown)
                    if (random.bounded(2) == 1)
                        ids.push_back(each.id);
                what = QStringLiteral("%1 items %2").arg(ids.size()).arg(value);
                store.setItemsSelected(ids, value);
            }
            compareWithFreshCount(store, QStringLiteral("step %1: %2").arg(step).arg(what));
            // Stops at the first step that differs; otherwise each later step would run on after
            // the failure.
            if (QTest::currentTestFailed())
                return;
        }
    }

    // A write names the items it changed, and a tick its path; a write of the flags already set says
    // nothing.
    void writesNameWhatChanged()
    {
        StoreRig rig;
        rig.fake.onScan = [](CleanerModule, const StoreEngine::Progress&) {
            ScanSnapshot snapshot{};
            snapshot.cleanupItems = {
                item(CleanerModule::systemJunk, "a", {at("/n/a", 1), at("/n/b", 2)}),
                item(CleanerModule::systemJunk, "b", {at("/n/c", 3, false)}, true, false)};
            return snapshot;
        };
        rig.scanNow(CleanerModule::systemJunk);
        CleanerStore& store = *rig.store;
        QSignalSpy announced(&store, &CleanerStore::selectionChanged);
        const auto lastChange = [](const QSignalSpy& spy) {
            return spy.last().at(0).value<CleanerStore::SelectionChange>();
        };
        // Copies, not references: the ids and target lists stay as scanned while the writes below
        // change the store's own items.
        const CleanupItem first = store.cleanupItems()[0];
        const CleanupItem second = store.cleanupItems()[1];

        QVERIFY(store.setTargetSelected(first.id, first.targets[1].id, false));
        QCOMPARE(announced.size(), 1);
        // The change carries positions, not ids: item 0 of the page and, in the next check, path 1
        // within that item.
        QCOMPARE(lastChange(announced).items, std::vector<int>{0});
        QCOMPARE(lastChange(announced).target, std::optional<int>(1));

        // Equal writes: found, and silent.
        QVERIFY(store.setTargetSelected(first.id, first.targets[1].id, false));
        QVERIFY(store.setItemSelected(second.id, false));
        // The second item starts unselected with its path unticked, so neither call has a flag to
        // move.
        QVERIFY(store.setItemsSelected({second.id}, false));
        QCOMPARE(announced.size(), 1);

        // Of several items only those whose flags moved.
        QVERIFY(store.setItemsSelected({second.id, first.id}, false));
        QCOMPARE(announced.size(), 2);
        QCOMPARE(lastChange(announced).items, (std::vector<int>{0}));
        // A write to whole items names no single path, even when just one item changed.
        QVERIFY(!lastChange(announced).target);
        QVERIFY(store.setItemsSelected({second.id, first.id}, true));
        // The ids were passed as second, first, yet the positions arrive in page order.
        QCOMPARE(lastChange(announced).items, (std::vector<int>{0, 1}));
        QCOMPARE(announced.size(), 3);
    }

    // A page switch shows the cached record itself, with the selection made on it; each module's entry
    // keeps its own flags.
    void pagesShareTheirRecordWithTheCache()
    {
        StoreRig rig;
        rig.fake.onScan = [](CleanerModule, const StoreEngine::Progress&) {
            ScanSnapshot snapshot{};
            snapshot.cleanupItems = {item(CleanerModule::systemJunk, "junk", {at("/n/j", 5)}),
                                     item(CleanerModule::trash, "trash", {at("/n/t", 7), at("/n/u", 9)})};
            return snapshot;
        };
        rig.scanNow(CleanerModule::smartScan);
        CleanerStore& store = *rig.store;
        store.show(CleanerModule::trash);
        // The address of the first item serves as the identity of the record; it is compared again
        // after the page has been left and reopened.
        const CleanupItem* shown = store.cleanupItems().data();
        const CleanupItem trash = store.cleanupItems()[0];
        QVERIFY(store.setTargetSelected(trash.id, trash.targets[0].id, false));
        // 7 + 9 = 16 bytes were ticked, and unticking the first path takes away 7.
        QCOMPARE(store.selectedBytes(CleanerModule::trash), int64_t(9));

        store.show(CleanerModule::smartScan);
        // The smart scan page still has everything ticked, 5 + 7 + 9 = 21, and its trash share is
        // 7 + 9 = 16. The untick made on the trash page did not reach it.
        QCOMPARE(store.selectedBytes(CleanerModule::smartScan), int64_t(21));
        QCOMPARE(store.selectedBytes(CleanerModule::trash), int64_t(16));

        store.show(CleanerModule::trash);
        // An equal address means that neither the write nor the two page switches put a copy of
        // the items in place.
        QCOMPARE(store.cleanupItems().data(), shown);
        QVERIFY(!store.cleanupItems()[0].targets.isSelected(0));
        QCOMPARE(store.selectedBytes(CleanerModule::trash), int64_t(9));
        QCOMPARE(store.selectedPathCount(CleanerModule::trash), int64_t(1));
    }
};

QTEST_GUILESS_MAIN(StoreSelectionFiguresTest)
#include "StoreSelectionFiguresTest.moc"
