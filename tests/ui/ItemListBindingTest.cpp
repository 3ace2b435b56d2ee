/*
 * Checks the function object that lets a sheet edit the store's cleanup items as one plain list.
 * Called without an argument it returns a copy of the list; called with a list it passes changed
 * selection flags on to the store. The tests fill the store through a faked scan, alter a copy,
 * write it back and then read the store again. Items are matched to the scan they came from, so a
 * list from an earlier scan has no effect.
 */
#include "ui/main_window/ItemListBinding.h"

#include "state/CleanerStore.h"
#include "support/ManualLauncher.h"
#include "support/StoreFixtures.h"

#include <QtTest>

using fixtures::item;
using fixtures::target;

class ItemListBindingTest : public QObject
{
    Q_OBJECT

    static void show(StoreRig& rig, std::vector<CleanupItem> items)
    {
        // The list is captured by value because the engine keeps this callback after the function
        // has returned.
        rig.fake.onScan = [items](CleanerModule, const StoreEngine::Progress&) {
            ScanSnapshot snapshot{};
            snapshot.cleanupItems = items;
            return snapshot;
        };
        rig.scanNow(CleanerModule::smartScan);
    }

private slots:
    // The sheet writes the whole list back after each change: the item's flag, then each path's.
    void writesOnlyTheSelectionThatChanged()
    {
        StoreRig rig;
        show(rig, {item(CleanerModule::systemJunk, "a", {target("a1", 10), target("a2", 20)}),
                   item(CleanerModule::trash, "b", {target("b1", 30)}, false)});
        const auto binding = itemListBinding(*rig.store);
        QCOMPARE(binding().size(), size_t(2));

        // One path cleared: the item stays selected with its other path.
        auto list = binding();
        list[0].targets[0].isSelected = false;
        binding(list);
        QVERIFY(rig.store->cleanupItems()[0].isSelected);
        QVERIFY(!rig.store->cleanupItems()[0].targets[0].isSelected);
        QVERIFY(rig.store->cleanupItems()[0].targets[1].isSelected);

        // Deselect all, step by step as the sheet does it.
        list = binding();
        // The list is not read again between these writes. After the first one it still has a2
        // ticked under a cleared item, and the item must nevertheless end up deselected once the
        // last target is written.
        list[0].isSelected = false;
        binding(list);
        for (auto& t : list[0].targets) {
            t.isSelected = false;
            binding(list);
        }
        QVERIFY(!rig.store->cleanupItems()[0].isSelected);
        // The 10 and 20 bytes of "a" are gone. The 30 bytes of "b" never counted, because that
        // item is not cleanable.
        QCOMPARE(rig.store->selectedBytes(CleanerModule::smartScan), int64_t(0));

        // Anything but the flags is left as the store has it.
        list = binding();
        list[1].title = QStringLiteral("renamed");
        list[1].bytes = 1;
        binding(list);
        QCOMPARE(rig.store->cleanupItems()[1].title, QStringLiteral("b"));
        QCOMPARE(rig.store->cleanupItems()[1].bytes, int64_t(30));
    }

    void aListFromBeforeARescanChangesNothing()
    {
        StoreRig rig;
        show(rig, {item(CleanerModule::systemJunk, "old", {target("o", 10)})});
        const auto binding = itemListBinding(*rig.store);
        auto stale = binding();
        show(rig, {item(CleanerModule::systemJunk, "new", {target("n", 10)})});
        // The old and the new item both sit at index 0, so writing by position would clear "new".
        // It has to stay selected because the identifiers differ.
        stale[0].isSelected = false;
        stale[0].targets[0].isSelected = false;
        binding(stale);
        QCOMPARE(rig.store->cleanupItems().size(), size_t(1));
        QCOMPARE(rig.store->cleanupItems()[0].title, QStringLiteral("new"));
        QVERIFY(rig.store->cleanupItems()[0].isSelected);
    }
};

// No widget is created here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(ItemListBindingTest)
#include "ItemListBindingTest.moc"
