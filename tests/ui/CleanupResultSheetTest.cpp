/*
 * Builds cleanup result sheets from hand-made reports and checks what they show through child
 * widgets looked up by object name. Two data-driven tests cover texts, figures, icon and size per
 * module, and how the headline words a partial or full failure in Chinese and English. The others
 * check the order of failure texts, the two button callbacks and the Return key. The UI language
 * is shared global state, so it is reset before each run and has to be set before a sheet is
 * built.
 */
#include "ui/components/CleanupResultSheet.h"

#include "engine/Localization.h"
#include "ui/components/ElidedLabel.h"
#include "ui/components/IconTile.h"
#include "ui/components/ResultMetric.h"

#include <QAbstractButton>
#include <QLabel>
#include <QtTest>

namespace {
// The counts are taken as given, with no check that removed and failed add up to attempted, so a
// row can describe any mix. Both memory snapshots start out unset; tests that need them assign
// them afterwards.
CleanupReport report(int64_t attempted, int64_t removed, int64_t failed, std::vector<QString> failures = {})
{
    // Positional initialisation: the order must follow the members of CleanupReport. The fixed
    // 2'000'000 is the byte count that the first figure card is later compared with.
    return {QUuid::createUuid(),
            QDateTime::currentDateTimeUtc(),
            attempted,
            removed,
            failed,
            2'000'000,
            std::move(failures),
            std::nullopt,
            std::nullopt};
}

// Builds a snapshot that the sheet shows as the given percentage: usage(72) is {100, 28}, which
// reads as "72%".
MemorySnapshot usage(int percent)
{
    return {100, 100 - percent};
}

// A figure card's parts: the figure, its caption and its symbol.
QString metricValue(const QWidget* card)
{
    // The card must have an ElidedLabel child with this name, as the lookup result is used
    // directly.
    return card->findChild<ElidedLabel*>(QStringLiteral("value"))->text();
}
QString metricTitle(const QWidget* card)
{
    return card->findChild<QLabel*>(QStringLiteral("title"))->text();
}
QString metricSymbol(const QWidget* card)
{
    return card->findChild<IconTile*>(QStringLiteral("iconTile"))->symbol();
}

// A missing label gives an empty string, so a comparison with an expected text fails with a
// readable message instead of ending the run.
QString label(const QWidget& sheet, const char* name)
{
    auto* found = sheet.findChild<QLabel*>(QString::fromLatin1(name));
    return found ? found->text() : QString();
}
} // namespace

// Lets these types travel through QTest::addColumn and QFETCH, which store values as meta types.
Q_DECLARE_METATYPE(CleanupReport)
Q_DECLARE_METATYPE(CleanerModule)

class CleanupResultSheetTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so a test that
    // switches to English does not affect the next one.
    void init() { L::setCurrent(AppLanguage::chinese); }

    void textsByCase_data()
    {
        // Each row below must stream its values in this column order and with these types; Qt Test
        // checks both at run time.
        QTest::addColumn<CleanupReport>("shown");
        QTest::addColumn<CleanerModule>("module");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("fourthTitle");
        QTest::addColumn<QString>("fourthValue");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<int>("height");

        // The height follows the failure texts: 480 in the rows without any, 540 in the rows that
        // list some.
        QTest::newRow("clean, no failures") << report(5, 5, 0) << CleanerModule::systemJunk << "清理完成"
                                            << "选中项目已处理完成。"
                                            << "选中路径"
                                            << "5" << false << 480;
        QTest::newRow("clean, two of five failed") << report(5, 3, 2, {"a: denied", "b: busy"})
                                                   << CleanerModule::privacy << "清理已完成，部分项目失败"
                                                   << "部分路径未能处理，可查看失败原因后重试。"
                                                   << "选中路径"
                                                   << "5" << true << 540;
        QTest::newRow("clean, all failed")
            << report(2, 0, 2, {"a: denied", "b: busy"}) << CleanerModule::trash << "清理失败"
            << "所有路径均未能处理，可查看失败原因后重试。"
            << "选中路径"
            << "2" << true << 540;
        // One failure is counted but no text came with it. Title and icon follow the count and
        // warn, while the height stays at 480 and the "noFailures" widget is expected, because
        // those follow the empty list.
        QTest::newRow("failed count without texts")
            << report(3, 2, 1) << CleanerModule::systemJunk << "清理已完成，部分项目失败"
            << "部分路径未能处理，可查看失败原因后重试。"
            << "选中路径"
            << "3" << true << 480;

        // The same report feeds the next two rows, so only the module differs: a smart scan
        // ignores the snapshots and shows the path count 4, memory optimization shows "72% ->
        // 58%".
        CleanupReport smart = report(4, 4, 0);
        smart.memoryBefore = usage(72);
        smart.memoryAfter = usage(58);
        QTest::newRow("smart scan with the memory item") << smart << CleanerModule::smartScan << "清理完成"
                                                         << "选中项目已处理完成。"
                                                         << "选中路径"
                                                         << "4" << false << 480;

        QTest::newRow("memory released") << smart << CleanerModule::memoryOptimization << "内存优化完成"
                                         << "已请求 macOS 释放预计可释放的文件缓存。"
                                         << "内存占用"
                                         << "72% -> 58%" << false << 480;

        // Only the snapshot from before the release is set, so the card shows a single percentage
        // without an arrow.
        CleanupReport failedRelease = report(1, 0, 1, {"purge: not found"});
        failedRelease.memoryBefore = usage(72);
        QTest::newRow("memory release failed")
            << failedRelease << CleanerModule::memoryOptimization << "内存优化失败"
            << "未能完成内存释放，可查看失败原因后重试。"
            << "内存占用"
            << "72%" << true << 540;

        CleanupReport partlyReleased = report(2, 1, 1, {"x"});
        QTest::newRow("memory partly released, no snapshots")
            << partlyReleased << CleanerModule::memoryOptimization << "内存优化已完成，部分失败"
            << "未能完成内存释放，可查看失败原因后重试。"
            << "内存占用"
            << "--" << true << 540;

        // A snapshot that is set but default-constructed is not the same as an unset one: the
        // before side turns into "--" and the arrow stays.
        CleanupReport emptyBefore = report(1, 1, 0);
        emptyBefore.memoryBefore = MemorySnapshot{};
        emptyBefore.memoryAfter = usage(58);
        QTest::newRow("memory, empty before")
            << emptyBefore << CleanerModule::memoryOptimization << "内存优化完成"
            << "已请求 macOS 释放预计可释放的文件缓存。"
            << "内存占用"
            << "-- -> 58%" << false << 480;

        // With an empty after snapshot the arrow is dropped and just "72%" remains, unlike the
        // empty before case above.
        CleanupReport emptyAfter = report(1, 1, 0);
        emptyAfter.memoryBefore = usage(72);
        emptyAfter.memoryAfter = MemorySnapshot{};
        QTest::newRow("memory, empty after")
            << emptyAfter << CleanerModule::memoryOptimization << "内存优化完成"
            << "已请求 macOS 释放预计可释放的文件缓存。"
            << "内存占用"
            << "72%" << false << 480;
    }
    void textsByCase()
    {
        QFETCH(CleanupReport, shown);
        QFETCH(CleanerModule, module);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, fourthTitle);
        QFETCH(QString, fourthValue);
        QFETCH(bool, warning);
        QFETCH(int, height);

        // The last two arguments are the rescan and open-trash callbacks. They can be empty here
        // because no button is clicked.
        CleanupResultSheet sheet(shown, module, {}, {});
        QCOMPARE(label(sheet, "resultTitle"), title);
        QCOMPARE(label(sheet, "resultSubtitle"), subtitle);
        QCOMPARE(sheet.size(), QSize(720, height));
        QCOMPARE(sheet.findChild<IconTile*>(QStringLiteral("resultIcon"))->symbol(),
                 warning ? QStringLiteral("exclamationmark.triangle.fill")
                         : QStringLiteral("checkmark.circle.fill"));

        // The cards are checked by position, so this relies on the order of the sheet's children:
        // freed bytes, removed, failed, then the card that depends on the module.
        const auto metrics = sheet.findChildren<ResultMetric*>();
        QCOMPARE(metrics.size(), 4);
        QCOMPARE(metricValue(metrics[0]), formattedBytes(2'000'000));
        QCOMPARE(metricValue(metrics[1]), QString::number(shown.removedCount));
        QCOMPARE(metricValue(metrics[2]), QString::number(shown.failedCount));
        QCOMPARE(metricTitle(metrics[3]), fourthTitle);
        QCOMPARE(metricValue(metrics[3]), fourthValue);
        const bool memory = module == CleanerModule::memoryOptimization;
        QCOMPARE(metricSymbol(metrics[3]),
                 memory ? QStringLiteral("percent") : QStringLiteral("list.bullet"));

        // The trash button must exist for the cleaning modules and be absent for memory
        // optimization.
        QCOMPARE(sheet.findChild<QAbstractButton*>(QStringLiteral("openTrashButton")) != nullptr, !memory);
        // The cast gives both sides one type, which QCOMPARE needs; std::vector reports its size
        // unsigned.
        QCOMPARE(sheet.findChildren<QWidget*>(QStringLiteral("failureRow")).size(),
                 qsizetype(shown.failures.size()));
        QCOMPARE(sheet.findChild<QWidget*>(QStringLiteral("noFailures")) != nullptr, shown.failures.empty());
    }

    // The cleaning sheet says what failed: the paths, the memory release, or both, and whether anything
    // went through at all.
    void headlineSaysWhatFailed_data()
    {
        QTest::addColumn<CleanupReport>("shown");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("englishTitle");
        QTest::addColumn<QString>("englishSubtitle");

        // Works on a copy and marks the memory release as failed. That release is also part of the
        // attempted and failed counts, so the failed paths are the failed count less one.
        const auto withMemory = [](CleanupReport report) {
            report.memoryReleaseFailed = true;
            return report;
        };
        QTest::newRow("every path failed")
            << report(2, 0, 2, {"a: denied", "b: busy"}) << "清理失败"
            << "所有路径均未能处理，可查看失败原因后重试。"
            << "Cleaning Failed"
            << "None of the paths could be processed. Check the failures and retry.";
        // Three attempts and three failures, one of them the memory release: both paths failed
        // too.
        QTest::newRow("every path and the memory release failed")
            << withMemory(report(3, 0, 3, {"a: denied", "b: busy", "purge: not found"})) << "清理失败"
            << "所有路径均未能处理，内存也未能释放，可查看失败原因后重试。"
            << "Cleaning Failed"
            << "None of the paths could be processed and the memory could not be freed. Check the failures "
               "and retry.";
        // Taking the memory release out of 1 attempted and 1 failed leaves no paths at all, so the
        // subtitle must not mention any.
        QTest::newRow("only the memory release, nothing else selected")
            << withMemory(report(1, 0, 1, {"purge: not found"})) << "清理失败"
            << "未能完成内存释放，可查看失败原因后重试。"
            << "Cleaning Failed"
            << "Unable to free memory. Check the failures and retry.";
        // The single failure is the memory release, so 1 - 1 = 0 paths failed and the other three
        // went through.
        QTest::newRow("only the memory release, every path went through")
            << withMemory(report(4, 3, 1, {"purge: not found"})) << "清理已完成，部分项目失败"
            << "路径均已处理，但内存释放未能完成。请查看失败原因后重试。"
            << "Cleaning complete, some items failed"
            << "All paths were processed, but the memory could not be freed. Check the failures and try "
               "again.";
        // Two failures less the memory release leave one failed path out of three.
        QTest::newRow("some paths and the memory release")
            << withMemory(report(4, 2, 2, {"a: denied", "purge: not found"})) << "清理已完成，部分项目失败"
            << "部分路径和内存释放未能完成。请查看失败原因后重试。"
            << "Cleaning complete, some items failed"
            << "Some paths and the memory release failed. Check the failures and try again.";
        // The same counts as the row with only the memory release failed, but the flag is unset,
        // so the one failure is a path.
        QTest::newRow("some paths, the memory released")
            << report(4, 3, 1, {"a: denied"}) << "清理已完成，部分项目失败"
            << "部分路径未能处理，可查看失败原因后重试。"
            << "Cleaning complete, some items failed"
            << "Some paths failed. Check the failures and retry.";
    }

    void headlineSaysWhatFailed()
    {
        QFETCH(CleanupReport, shown);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, englishTitle);
        QFETCH(QString, englishSubtitle);
        for (const auto& [language, headline, sentence] :
             {std::tuple{AppLanguage::chinese, title, subtitle},
              std::tuple{AppLanguage::english, englishTitle, englishSubtitle}}) {
            // Has to come before the sheet is built, since the texts are read right after
            // construction.
            L::setCurrent(language);
            CleanupResultSheet sheet(shown, CleanerModule::smartScan, {}, {});
            QCOMPARE(label(sheet, "resultTitle"), headline);
            QCOMPARE(label(sheet, "resultSubtitle"), sentence);
            // Shown whole inside the sheet, however long.
            sheet.show();
            // Geometry is meaningful only once show() has run the layout. The right edge must stay
            // 24 pixels inside the sheet, the label must be no narrower than its minimum, and it
            // must be tall enough for the text wrapped at its actual width.
            auto* subtitle = sheet.findChild<QLabel*>(QStringLiteral("resultSubtitle"));
            QVERIFY(subtitle->mapTo(&sheet, QPoint(subtitle->width(), 0)).x() <= sheet.width() - 24);
            QVERIFY(subtitle->minimumSizeHint().width() <= subtitle->width());
            QVERIFY(subtitle->height() >= subtitle->heightForWidth(subtitle->width()));
        }
    }

    void failureTextsAreShownAsTheReportHoldsThem()
    {
        L::setCurrent(AppLanguage::english);
        // Seven failures are counted but five texts given: the rows list the five in report order,
        // while the figure card shows 7.
        CleanupResultSheet sheet(report(9, 2, 7, {"a: 1", "b: 2", "c: 3", "d: 4", "e: 5"}),
                                 CleanerModule::systemJunk, {}, {});
        QStringList shown;
        for (auto* text : sheet.findChildren<QLabel*>(QStringLiteral("failureText")))
            shown << text->text();
        QCOMPARE(shown, (QStringList{"a: 1", "b: 2", "c: 3", "d: 4", "e: 5"}));
        QCOMPARE(metricValue(sheet.findChildren<ResultMetric*>()[2]), QStringLiteral("7"));
        QCOMPARE(label(sheet, "failureHeader"), QStringLiteral("Failure Reasons"));
        QCOMPARE(label(sheet, "resultTitle"), QStringLiteral("Cleaning complete, some items failed"));
    }

    void buttons()
    {
        int trashCalls = 0;
        // Starts as true so that the later check passes only if the callback ran and found the
        // sheet hidden.
        bool openWhenRescanned = true;
        int rescans = 0;
        // Declared before it is assigned so that the callback can capture the pointer by reference
        // and destroy the sheet through it.
        std::unique_ptr<CleanupResultSheet> sheet;
        sheet = std::make_unique<CleanupResultSheet>(
            report(1, 1, 0), CleanerModule::systemJunk,
            [&] {
                ++rescans;
                // Must be read before the reset below, which destroys the sheet from within its
                // own button click.
                openWhenRescanned = sheet->isVisible();
                sheet.reset(); // the presenter drops the report
            },
            [&] { ++trashCalls; });
        sheet->show();
        QTest::mouseClick(sheet->findChild<QAbstractButton*>(QStringLiteral("openTrashButton")),
                          Qt::LeftButton);
        QCOMPARE(trashCalls, 1);
        // Opening the trash leaves the sheet up, so the same sheet can take the rescan click next.
        QVERIFY(sheet->isVisible());

        // The callback empties the pointer during this click, so nothing after it may dereference
        // the sheet.
        QTest::mouseClick(sheet->findChild<QAbstractButton*>(QStringLiteral("rescanButton")), Qt::LeftButton);
        QCOMPARE(rescans, 1);
        QVERIFY(!openWhenRescanned);
        QVERIFY(!sheet);
    }

    void returnIsDone()
    {
        int rescans = 0;
        CleanupResultSheet sheet(report(1, 1, 0), CleanerModule::memoryOptimization, [&] { ++rescans; }, {});
        sheet.show();
        // The key press is sent only after the window system has exposed the sheet.
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        // Sent to the dialog itself rather than to a button: Return must close it as accepted
        // without starting a rescan.
        QTest::keyClick(&sheet, Qt::Key_Return);
        QVERIFY(!sheet.isVisible());
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
        QCOMPARE(rescans, 0);
    }
};

// Supplies main() with an application object. The moc output is included after it because the
// Q_OBJECT class lives in this source file and not in a header.
QTEST_MAIN(CleanupResultSheetTest)
#include "CleanupResultSheetTest.moc"
