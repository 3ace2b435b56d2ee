#include "engine/TargetList.h"

#include <QtTest>
#include <utility>

namespace {
CleanupTarget record(const char* name, int64_t bytes)
{
    return {
        newIdentifier(), std::string("/nowhere/") + name, name, "~/nowhere", bytes, 1, {}, std::nullopt, {}};
}

std::vector<CleanupTarget> records()
{
    return {record("a", 1), record("b", 2), record("c", 3)};
}
} // namespace

using Flags = std::vector<bool>;

class TargetListTest : public QObject
{
    Q_OBJECT

private slots:
    // A copy is another page's list: its ticks are its own, and no write of a flag on either side copies
    // the records they share.
    void copiesShareRecordsAndKeepTheirOwnFlags()
    {
        const TargetList original(records(), true);
        TargetList copy = original;
        QVERIFY(copy.sharesWith(original));

        copy.setSelected(1, false);
        QCOMPARE(copy.flags(), (Flags{true, false, true}));
        QCOMPARE(original.flags(), (Flags{true, true, true}));
        QVERIFY(copy.sharesWith(original));

        QVERIFY(copy.setAllSelected(false));
        QVERIFY(!copy.anySelected());
        QVERIFY(original.anySelected());
        QVERIFY(copy.sharesWith(original));

        copy.setSelected(2, true);
        QVERIFY(copy.anySelected());
        copy.setSelected(2, true); // again: counted once
        copy.setSelected(2, false);
        QVERIFY(!copy.anySelected());
        QVERIFY(copy.sharesWith(original));
        QCOMPARE(copy[2].name, QStringLiteral("c"));
        QCOMPARE(&copy[2], &original[2]);
    }

    void writingEveryFlag_data()
    {
        QTest::addColumn<Flags>("before");
        QTest::addColumn<bool>("value");
        QTest::addColumn<bool>("changed");
        QTest::newRow("all ticked, ticked again") << Flags{true, true, true} << true << false;
        QTest::newRow("mixed, ticked") << Flags{false, true, false} << true << true;
        QTest::newRow("mixed, cleared") << Flags{false, true, false} << false << true;
        QTest::newRow("none ticked, cleared again") << Flags{false, false, false} << false << false;
        QTest::newRow("none ticked, ticked") << Flags{false, false, false} << true << true;
    }

    // The answer is what tells the store whether to announce the write.
    void writingEveryFlag()
    {
        QFETCH(Flags, before);
        QFETCH(bool, value);
        QFETCH(bool, changed);
        TargetList list(records(), before);
        QCOMPARE(list.setAllSelected(value), changed);
        QCOMPARE(list.flags(), Flags(3, value));
        QCOMPARE(list.anySelected(), value);
    }

    void emptyListHasNothingTicked()
    {
        TargetList empty;
        QVERIFY(!empty.setAllSelected(true));
        QVERIFY(!empty.anySelected());
        QVERIFY(!empty.sharesWith(TargetList()));

        // Flags beyond the records are dropped, missing ones are off.
        QCOMPARE(TargetList(records(), Flags{true}).flags(), (Flags{true, false, false}));
        const TargetList extra(records(), Flags{false, false, false, true});
        QCOMPARE(extra.flags(), (Flags{false, false, false}));
        QVERIFY(!extra.anySelected());
    }

    // Building on a list whose records another list holds leaves the other as it was; a list moved
    // from is empty, with nothing ticked.
    void buildingLeavesOtherListsAlone()
    {
        TargetList first(records(), Flags{true, false, true});
        const TargetList second = first;
        first.push_back(record("d", 4), true);
        QCOMPARE(first.size(), size_t(4));
        QCOMPARE(second.size(), size_t(3));
        QVERIFY(!first.sharesWith(second));
        QCOMPARE(first.back().name, QStringLiteral("d"));
        QCOMPARE(first.flags(), (Flags{true, false, true, true}));

        TargetList moved = std::move(first);
        QCOMPARE(moved.size(), size_t(4));
        QVERIFY(moved.anySelected());
        QVERIFY(first.empty());
        QVERIFY(!first.anySelected());
        first.push_back(record("e", 5), false);
        QCOMPARE(first.flags(), (Flags{false}));
        QVERIFY(!first.anySelected());
    }
};

QTEST_GUILESS_MAIN(TargetListTest)
#include "TargetListTest.moc"
