/*
 * Checks the binding that turns an item's own flag and the flags of its targets into a single on
 * or off value. It reads as on only when the item and at least one of its targets are selected,
 * and setting it writes the value to the item first and then to each target in turn. BoundValue
 * plays the owner: it holds the item, records every write and can change the item after each one,
 * which lets the tests examine the steps and not just the outcome.
 */
#include "ui/components/SelectionBinding.h"

#include "support/BoundValue.h"
#include "support/RowFixtures.h"

#include <QtTest>

using Flags = std::vector<bool>;
// Flags is a table column, one entry per target, and therefore needs a metatype.
Q_DECLARE_METATYPE(Flags)

class SelectionBindingTest : public QObject
{
    Q_OBJECT

private slots:
    void reading_data()
    {
        QTest::addColumn<bool>("itemSelected");
        QTest::addColumn<Flags>("targets");
        QTest::addColumn<bool>("cleanable");
        QTest::addColumn<bool>("expected");

        QTest::newRow("item off, targets on") << false << Flags{true, true} << true << false;
        QTest::newRow("item on, targets on") << true << Flags{true, true} << true << true;
        // One selected target is enough, wherever it stands in the list.
        QTest::newRow("item on, only the last target on")
            << true << Flags{false, false, true} << true << true;
        QTest::newRow("item on, no target on") << true << Flags{false, false} << true << false;
        // An item without targets reads as off even when its own flag is on, as there is nothing
        // to select.
        QTest::newRow("item on, no targets") << true << Flags{} << true << false;
        QTest::newRow("item off, no targets") << false << Flags{} << true << false;
        QTest::newRow("not cleanable does not matter") << true << Flags{true} << false << true;
    }

    void reading()
    {
        QFETCH(bool, itemSelected);
        QFETCH(Flags, targets);
        QFETCH(bool, cleanable);
        QFETCH(bool, expected);
        BoundValue<CleanupItem> item{fixtures::itemWithTargets(itemSelected, targets, cleanable)};
        QCOMPARE(selectionBinding(item.binding()).get(), expected);
        // Reading must leave the owner alone, so no write may have been recorded.
        QVERIFY(item.writes.empty());
    }

    void writing_data()
    {
        QTest::addColumn<bool>("itemSelected");
        QTest::addColumn<Flags>("targets");
        QTest::addColumn<bool>("cleanable");
        QTest::addColumn<bool>("value");

        QTest::newRow("tick a partly selected item") << false << Flags{true, false, true} << true << true;
        QTest::newRow("untick a selected item") << true << Flags{true, false, true} << true << false;
        // The binding reads as off here although the item's flag is already on; ticking has to
        // select the targets as well.
        QTest::newRow("tick a selected item without selected targets")
            << true << Flags{false, false} << true << true;
        QTest::newRow("tick an item without targets") << false << Flags{} << true << true;
        QTest::newRow("not cleanable is written all the same") << false << Flags{false} << false << true;
        QTest::newRow("same value is written again") << true << Flags{true} << true << true;
    }

    // One write for the item's flag, then one per target in order, each carrying the flags set so far.
    void writing()
    {
        QFETCH(bool, itemSelected);
        QFETCH(Flags, targets);
        QFETCH(bool, cleanable);
        QFETCH(bool, value);
        BoundValue<CleanupItem> item{fixtures::itemWithTargets(itemSelected, targets, cleanable)};

        selectionBinding(item.binding()).set(value);

        // One write for the item and one for each target, even when a flag already has the value.
        // An item without targets gets a single write.
        QCOMPARE(item.writes.size(), targets.size() + 1);
        for (size_t write = 0; write < item.writes.size(); ++write) {
            QCOMPARE(item.writes[write].isSelected, value);
            // Target t has changed once write number t + 1 is done. Setting false on {true, false,
            // true} records {true, false, true}, {false, false, true}, the same again and finally
            // {false, false, false}.
            for (size_t t = 0; t < targets.size(); ++t)
                QCOMPARE(bool(item.writes[write].targets[t].isSelected), t < write ? value : targets[t]);
        }
        QCOMPARE(item.value.isSelected, value);
        QCOMPARE(fixtures::targetFlags(item.value), Flags(targets.size(), value));
        QCOMPARE(item.value.isCleanable, cleanable);
        // Reading back gives the value just set, except that an item without targets still reads
        // as off after a tick.
        QCOMPARE(selectionBinding(item.binding()).get(), value && !targets.empty());
    }

    // Each target write starts from what the owner holds now, so changes the owner made are kept.
    void writingReadsTheOwnersValueBeforeEveryWrite()
    {
        BoundValue<CleanupItem> item{fixtures::itemWithTargets(false, {false, false, false})};
        item.afterWrite = [](CleanupItem& value) { value.title = QStringLiteral("renamed by the owner"); };
        selectionBinding(item.binding()).set(true);
        QCOMPARE(item.value.title, QStringLiteral("renamed by the owner"));
        QCOMPARE(fixtures::targetFlags(item.value), Flags({true, true, true}));
    }

    // An owner that drops targets while the writes go on: no index past the end is written.
    void targetsShrinkingDuringTheWrite()
    {
        BoundValue<CleanupItem> item{fixtures::itemWithTargets(false, {false, false, false})};
        item.afterWrite = [](CleanupItem& value) {
            // The check is needed because pop_back on an empty vector is undefined.
            if (!value.targets.empty())
                value.targets.pop_back();
        };
        selectionBinding(item.binding()).set(true);
        QVERIFY(item.value.isSelected);
        // Three targets at the start; the item write leaves two, the first target's write one.
        QCOMPARE(item.writes.size(), size_t(2));
        // The first target was set before the owner dropped the second one, so the one left is on.
        // Index 1 is then past the end and ends the writes.
        QCOMPARE(fixtures::targetFlags(item.value), Flags{true});
    }
};

// The binding needs no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(SelectionBindingTest)
#include "SelectionBindingTest.moc"
