/*
 * Checks the engine's value types: selection totals, memory usage, report texts, raw enum names,
 * titles and path comparison. Slots ending in _data fill a table of named rows, and Qt Test runs
 * the slot of the same base name once per row, fetching columns by name. The interface language is
 * state shared by the whole process, so init() resets it before every run and tests may switch it
 * freely. Records are built in memory by two helpers, and no files are created.
 */
#include "engine/Models.h"

#include "engine/Localization.h"
#include "support/FlaggedTarget.h"

#include <QtTest>

namespace {
FlaggedTarget makeTarget(int64_t bytes, int64_t files, bool selected)
{
    // Whether a target is selected is kept beside it in FlaggedTarget, not inside CleanupTarget,
    // which is why the flag comes after the inner braces.
    return {CleanupTarget{newIdentifier(), "/tmp/x", "x", "/tmp", bytes, files, {}, std::nullopt, "doc"},
            selected};
}

CleanupItem makeItem(bool selected, bool cleanable, std::vector<FlaggedTarget> targets)
{
    // The initialisers are positional, so a field added to or moved within CleanupItem must be
    // matched here. None of the figures given for the item itself is 100 or 300, so the totals
    // expected in selectionSums can only come from the targets.
    return CleanupItem{newIdentifier(),
                       CleanerModule::systemJunk,
                       "t",
                       "d",
                       0,
                       0,
                       "folder",
                       Tint::blue,
                       CleanupRisk::safe,
                       cleanable,
                       std::nullopt,
                       selected,
                       targetList(std::move(targets))};
}
} // namespace

class ModelsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row. Without it, the
    // switch to English at the end of one reportMessage row would make the Chinese comparison of
    // the next row fail.
    void init() { L::setCurrent(AppLanguage::chinese); }

    void selectionSums_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("cleanable");
        // Needs exactly two entries, because the test reads indexes 0 and 1 to flag its two fixed
        // targets.
        QTest::addColumn<QList<int>>("targetSelection"); // 1 selected, 0 not
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("files");
        // An item contributes nothing unless it is both selected and cleanable, even when all its
        // targets are selected.
        QTest::newRow("selected, not cleanable") << true << false << QList<int>{1, 1} << 0LL << 0LL;
        QTest::newRow("cleanable, not selected") << false << true << QList<int>{1, 1} << 0LL << 0LL;
        QTest::newRow("all targets deselected") << true << true << QList<int>{0, 0} << 0LL << 0LL;
        QTest::newRow("first target only") << true << true << QList<int>{1, 0} << 100LL << 1LL;
        // Bytes are 100 + 200 = 300. Files are 1 + 3 = 4, because the first target's count of 0 is
        // raised to 1.
        QTest::newRow("both targets") << true << true << QList<int>{1, 1} << 300LL << 4LL;
    }

    void selectionSums()
    {
        QFETCH(bool, selected);
        QFETCH(bool, cleanable);
        QFETCH(QList<int>, targetSelection);
        QFETCH(qint64, bytes);
        QFETCH(qint64, files);
        // The first target is an empty folder: it still counts as one file.
        const CleanupItem item =
            makeItem(selected, cleanable,
                     {makeTarget(100, 0, targetSelection[0]), makeTarget(200, 3, targetSelection[1])});
        QCOMPARE(item.selectedBytes(), bytes);
        QCOMPARE(item.selectedFiles(), files);
    }

    void memoryShare_data()
    {
        // The LL suffixes in the rows matter: Qt Test checks the type of each value against its
        // column, and a plain int does not match qint64.
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("free");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("pressure");
        QTest::newRow("no total") << 0LL << 0LL << 0 << "良好";
        // Free memory above the total gives 0 percent rather than a negative share.
        QTest::newRow("free above total") << 10LL << 20LL << 0 << "良好";
        QTest::newRow("nothing free") << 10LL << 0LL << 100 << "紧张";
        QTest::newRow("two thirds") << 3LL << 1LL << 67 << "良好";
        // One of 200 bytes is used, which is 0.5 percent and rounds up to 1.
        QTest::newRow("half rounds up") << 200LL << 199LL << 1 << "良好";
        QTest::newRow("exactly 0.7") << 100LL << 30LL << 70 << "偏高";
        // 699 of 1000 is 69.9 percent, shown as 70, yet the pressure stays at the lowest level.
        // The level therefore follows the unrounded share, while the row above reaches the next
        // level at exactly 0.7.
        QTest::newRow("just under 0.7") << 1000LL << 301LL << 70 << "良好";
        QTest::newRow("exactly 0.86") << 100LL << 14LL << 86 << "紧张";
        // Multiplying this many used bytes by 100 would overflow qint64, so the percentage cannot
        // be computed that way.
        QTest::newRow("huge figures") << std::numeric_limits<qint64>::max() << 0LL << 100 << "紧张";
    }

    void memoryShare()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, free);
        QFETCH(int, percent);
        QFETCH(QString, pressure);
        MemorySnapshot snapshot;
        snapshot.totalBytes = total;
        snapshot.freeBytes = free;
        QCOMPARE(snapshot.usagePercent(), percent);
        QCOMPARE(snapshot.pressureTitle(), pressure);
    }

    void reportMessage_data()
    {
        QTest::addColumn<qint64>("attempted");
        QTest::addColumn<qint64>("removed");
        QTest::addColumn<qint64>("failed");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("english");
        // Five were attempted and three removed with no failure; the other two are not mentioned
        // in the text.
        QTest::newRow("short form despite skipped targets")
            << 5LL << 3LL << 0LL << "已处理 3 项，预计释放 2 MB。"
            << "Processed 3 items, estimated 2 MB freed.";
        QTest::newRow("with failures") << 5LL << 3LL << 2LL << "已处理 3 项，2 项失败，预计释放 2 MB。"
                                       << "Processed 3 items, 2 failed, estimated 2 MB freed.";
    }

    void reportMessage()
    {
        QFETCH(qint64, attempted);
        QFETCH(qint64, removed);
        QFETCH(qint64, failed);
        QFETCH(QString, chinese);
        QFETCH(QString, english);
        // Fixes the default locale so that number formatting does not depend on the machine's
        // settings. It stays in force for the tests that run afterwards.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The 2'000'000 bytes must read as "2 MB", so the size is in decimal units; dividing by
        // 1024 twice would give about 1.9.
        const CleanupReport report{newIdentifier(),
                                   QDateTime::currentDateTimeUtc(),
                                   attempted,
                                   removed,
                                   failed,
                                   2'000'000,
                                   {},
                                   std::nullopt,
                                   std::nullopt};
        QCOMPARE(report.message(), chinese);
        // The same report object now answers in English, so the text is built when message() is
        // called and not stored at construction.
        L::setCurrent(AppLanguage::english);
        QCOMPARE(report.message(), english);
    }

    void rawValuesRoundTripExactly()
    {
        for (CleanerModule module : Enums::allModules())
            QCOMPARE(Enums::moduleFromRaw(Enums::rawValue(module)), std::optional(module));
        // Matching is exact: a different capital or a trailing space yields no value instead of a
        // near match.
        QCOMPARE(Enums::moduleFromRaw("SmartScan"), std::nullopt);
        QCOMPARE(Enums::moduleFromRaw("trash "), std::nullopt);
        QCOMPARE(Enums::riskFromRaw("previewOnly"), std::optional(CleanupRisk::previewOnly));
        QCOMPARE(Enums::filterFromRaw("Selected"), std::nullopt);
        // The first and last modules are pinned as literals, since a round trip alone would still
        // pass if a raw name were changed consistently in both directions.
        QCOMPARE(Enums::rawValue(Enums::allModules().front()), QStringLiteral("smartScan"));
        QCOMPARE(Enums::rawValue(Enums::allModules().back()), QStringLiteral("trash"));
    }

    void titlesFollowTheLanguage()
    {
        QCOMPARE(title(CleanerModule::performance), QStringLiteral("启动项管理"));
        L::setCurrent(AppLanguage::english);
        QCOMPARE(title(CleanerModule::performance), QStringLiteral("Login Items"));
        QCOMPARE(subtitle(CleanerModule::trash), QStringLiteral("Empty all trash"));
    }

    // A target's path is kept as bytes but must compare exactly as std::filesystem::path does
    // (component by component), or sorting and matching targets would change.
    void compactPathComparesAsPath_data()
    {
        // Columns are byte arrays rather than QString so that the row that is not UTF-8 reaches
        // the test unaltered.
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::newRow("equal") << QByteArray("/home/u/.Trash/x") << QByteArray("/home/u/.Trash/x");
        // As plain bytes '-' (0x2D) sorts before '/' (0x2F), which would put "/a-b" first. By
        // component, "a" is a prefix of "a-b", so "/a/b" comes first.
        QTest::newRow("separator sorts before any name byte") << QByteArray("/a/b") << QByteArray("/a-b");
        QTest::newRow("doubled separator") << QByteArray("/a//b") << QByteArray("/a/b");
        // The trailing separator adds an empty last component, so these two are not equal, unlike
        // the doubled separator above.
        QTest::newRow("trailing separator") << QByteArray("/a/b/") << QByteArray("/a/b");
        QTest::newRow("prefix") << QByteArray("/a/b") << QByteArray("/a/bc");
        QTest::newRow("relative and absolute") << QByteArray("a/b") << QByteArray("/a/b");
        QTest::newRow("not UTF-8") << QByteArray("/t/\xff\xfe") << QByteArray("/t/\xff");
        QTest::newRow("empty") << QByteArray() << QByteArray("/");
    }

    void compactPathComparesAsPath()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        const std::filesystem::path pa(a.toStdString());
        const std::filesystem::path pb(b.toStdString());
        const CompactPath ca(pa);
        const CompactPath cb(pb);
        // Only the sign of compare() is meaningful, so results are reduced to -1, 0 or 1 before
        // being matched.
        const auto sign = [](int v) { return (v > 0) - (v < 0); };
        QCOMPARE(sign(ca.compare(cb)), sign(pa.compare(pb)));
        QCOMPARE(sign(ca.compare(pb)), sign(pa.compare(pb)));
        QCOMPARE(ca == cb, pa == pb);
        QCOMPARE(ca == pb, pa == pb);
        QCOMPARE(ca < cb, pa < pb);
        QCOMPARE(cb < ca, pb < pa);
        // The bytes go through untouched, both ways.
        QCOMPARE(ca.native(), pa.native());
        QCOMPARE(std::filesystem::path(ca).native(), pa.native());
        // For "/a/b/" the file name is empty and the parent is "/a/b", as std::filesystem defines
        // it.
        QCOMPARE(ca.filename(), pa.filename());
        QCOMPARE(ca.parent_path(), pa.parent_path());
    }

    void identifiersAreFreshPerRecord() { QVERIFY(newIdentifier() != newIdentifier()); }
};

QTEST_GUILESS_MAIN(ModelsTest)
#include "ModelsTest.moc"
