/*
 * Checks the two headers above the results, the smart scan's and the single module's, together
 * with the ring, the status pills, the scan button and the permission warning they contain. A
 * PanelRig supplies the store, the app state and the context the headers are built from, and
 * counts the callbacks they make. Scans and cleanings started in the store stay unfinished, so a
 * header can be examined in the middle of one. Most tests build a header after the state is in
 * place; the permission test instead keeps one header alive and waits for it to follow the store.
 */
#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "support/ManualLauncher.h"
#include "support/PanelRig.h"
#include "ui/components/ElidedLabel.h"
#include "ui/components/StatusPill.h"
#include "ui/main_window/ModuleHeader.h"
#include "ui/main_window/ProgressRing.h"
#include "ui/main_window/ScanButton.h"
#include "ui/main_window/SmartScanHeader.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <cmath>
#include <limits>

class ScanHeadersTest : public QObject
{
    Q_OBJECT

    static QString headerTitle(const QWidget& header)
    {
        // The title can consist of several text pieces, which are joined without a separator. A
        // header without a title gives an empty string, so a comparison fails instead of crashing.
        const auto* title = header.findChild<QWidget*>(QStringLiteral("headerTitle"));
        return title ? PanelRig::texts(title).join(QString()) : QString();
    }

private slots:
    // The expected texts are Chinese unless a test switches, so the language is set before each
    // test as well as after it.
    void init() { L::setCurrent(AppLanguage::chinese); }
    void cleanup() { L::setCurrent(AppLanguage::chinese); }

    void smartHeaderFollowsTheScanState()
    {
        PanelRig panels;
        {
            // Nothing has been scanned yet. The ring shows dashes in place of a number, but keeps
            // a short arc of 0.08.
            SmartScanHeader idle(panels.context, nullptr);
            QCOMPARE(headerTitle(idle), QStringLiteral("准备好后开始扫描你的 Mac"));
            const auto* ring = idle.findChild<ProgressRing*>();
            QCOMPARE(ring->figures().number, QStringLiteral("--"));
            QCOMPARE(ring->figures().unit, QStringLiteral("等待扫描"));
            QCOMPARE(ring->figures().trim, 0.08);
            QCOMPARE(idle.findChild<ScanButton*>()->text(), QStringLiteral("开始扫描"));
        }

        // The cleanable size counts cleanable items only.
        panels.load(CleanerModule::smartScan,
                    {fixtures::item(CleanerModule::systemJunk, "a", {fixtures::target("a", 1'500'000)}),
                     fixtures::item(CleanerModule::trash, "b", {fixtures::target("b", 9'000'000)}, false)});
        panels.state.setSelectedModule(CleanerModule::smartScan);
        {
            // A new header is built in its own scope, so the lookups below cannot meet widgets of
            // the idle one.
            SmartScanHeader found(panels.context, nullptr);
            // Of the 10,500,000 bytes loaded only 1,500,000 count, because the trash item is made
            // with its cleanable flag off.
            QCOMPARE(headerTitle(found), L::tr("发现 %@ 可安全处理项目", {formattedBytes(1'500'000)}));
            const auto* ring = found.findChild<ProgressRing*>();
            // Without a running scan the arc is not a progress value: finding items puts it at
            // 0.72.
            QCOMPARE(ring->figures().trim, 0.72);
            // The ring shows number and unit separately, so only the part before the space is
            // compared.
            QCOMPARE(ring->figures().number, formattedBytes(1'500'000).split(QChar(' ')).first());
            const auto* status = found.findChild<ElidedLabel*>(QStringLiteral("statusMessage"));
            QCOMPARE(status->text(), panels.rig.store->statusMessage());
        }

        L::setCurrent(AppLanguage::english);
        panels.rig.store->scan(CleanerModule::smartScan, true);
        // Confirms that the scan is still running, as the texts checked next exist only in that
        // state.
        QVERIFY(panels.rig.store->isScanning());
        SmartScanHeader scanning(panels.context, nullptr);
        QCOMPARE(headerTitle(scanning), QStringLiteral("Scanning Smart Scan"));
        const auto* ring = scanning.findChild<ProgressRing*>();
        QCOMPARE(ring->figures().number, QStringLiteral("0%"));
        QCOMPARE(ring->figures().unit, QStringLiteral("Scanning"));
        // The same button serves both purposes, and its text changes while a scan runs.
        QCOMPARE(scanning.findChild<ScanButton*>()->text(), QStringLiteral("Cancel Scan"));
    }

    void statusPillsShowTheCounts()
    {
        PanelRig panels;
        // Builds a new header on every call, so the pills are read from the store's state at that
        // moment. The values come in the order in which the pills are found.
        const auto pillValues = [&] {
            SmartScanHeader header(panels.context, nullptr);
            QStringList values;
            for (const auto* pill : header.findChildren<StatusPill*>())
                values << pill->findChild<QLabel*>(QStringLiteral("value"))->text();
            return values;
        };
        // Before a scan the pills read good, 0 and not scanned.
        QCOMPARE(pillValues(), (QStringList{"良好", "0", "未扫描"}));
        panels.load(CleanerModule::smartScan,
                    {fixtures::item(CleanerModule::systemJunk, "a", {fixtures::target("a", 1)}),
                     fixtures::item(CleanerModule::trash, "b", {fixtures::target("b", 1)}, false)});
        const QStringList values = pillValues();
        QCOMPARE(values.at(0), QStringLiteral("良好"));
        // The count includes the item that is not cleanable, unlike the size in the header's
        // title.
        QCOMPARE(values.at(1), QStringLiteral("2"));
        QCOMPARE(values.at(2), panels.rig.store->lastScanLabel());
        // The comparison with the store would also hold if neither had noticed the scan, so the
        // placeholder is ruled out separately.
        QVERIFY(values.at(2) != QStringLiteral("未扫描"));
    }

    // The warning shows only while the scans are limited, and while they are it stays the same strip,
    // its button keeping focus and a press across store changes.
    void permissionWarningOnlyWhenLimited()
    {
        PanelRig panels;
        // The only difference from the hint set further down is the flag: true keeps the warning
        // away, false brings it up.
        panels.rig.store->setPermissionHints({fixtures::hint("mail", true, {CleanerModule::privacy})});
        SmartScanHeader header(panels.context, nullptr);
        header.show();
        QVERIFY(!header.findChild<QWidget*>(QStringLiteral("permissionWarning")));

        panels.rig.store->setPermissionHints({fixtures::hint("mail", false, {CleanerModule::privacy})});
        // The header follows the store with a delay, so its changes are polled for and not checked
        // at once.
        QTRY_VERIFY(header.findChild<QWidget*>(QStringLiteral("permissionWarning")));
        auto* button = header.findChild<QPushButton*>(QStringLiteral("openSettings"));
        button->setFocus(Qt::TabFocusReason);
        // The button is held down while the store changes. If the strip were rebuilt, the pressed
        // button would be gone and the release could not complete the click.
        QTest::mousePress(button, Qt::LeftButton);
        panels.rig.store->setPermissionHints({fixtures::hint("mail", false, {CleanerModule::privacy}),
                                              fixtures::hint("safari", false, {CleanerModule::privacy})});
        panels.rig.store->setStatusMessage(QStringLiteral("changed"));
        // Waiting for the new status text proves that the header has taken in the change. Without
        // the wait the checks below could pass on a header that has not refreshed yet.
        QTRY_COMPARE(header.findChild<ElidedLabel*>(QStringLiteral("statusMessage"))->text(),
                     QStringLiteral("changed"));
        // Compares pointers: it must be the very same button, not an equal new one.
        QCOMPARE(header.findChild<QPushButton*>(QStringLiteral("openSettings")), button);
        QVERIFY(header.findChild<ElidedLabel*>(QStringLiteral("hint"))
                    ->text()
                    .contains(QStringLiteral("safari")));
        // focusWidget reports the focus kept within the header, even when its window is not the
        // active one.
        QCOMPARE(header.focusWidget(), button);
        // Completes the press begun before the changes, which must count as exactly one click.
        QTest::mouseRelease(button, Qt::LeftButton);
        QCOMPARE(panels.fullDiskAccessOpens, 1);

        panels.rig.store->setPermissionHints({fixtures::hint("mail", true, {CleanerModule::privacy})});
        QTRY_VERIFY(!header.findChild<QWidget*>(QStringLiteral("permissionWarning")));
    }

    void ringFigures_data()
    {
        QTest::addColumn<bool>("scanning");
        QTest::addColumn<double>("progress");
        QTest::addColumn<bool>("hasItems");
        QTest::addColumn<double>("trim");
        QTest::addColumn<QString>("number");

        QTest::newRow("idle, nothing") << false << 0.0 << false << 0.08 << "--";
        // Without a scan the progress of 0.5 is ignored; the number is the cleanable size, 10 for
        // the ten billion bytes that the test passes.
        QTest::newRow("idle, items") << false << 0.5 << true << 0.72 << "10";
        QTest::newRow("scan start") << true << 0.0 << true << 0.08 << "0%";
        // The arc never drops below 0.08, but the number stays honest: 0.03 draws an arc of 0.08
        // and reads 3%.
        QTest::newRow("low report") << true << 0.03 << false << 0.08 << "3%";
        QTest::newRow("at the floor") << true << 0.08 << false << 0.08 << "8%";
        // The percentage is cut, not rounded: 45.67 reads 45%, so 100% cannot appear early.
        QTest::newRow("truncated") << true << 0.4567 << false << 0.4567 << "45%";
        QTest::newRow("high report") << true << 0.96 << false << 0.96 << "96%";
        QTest::newRow("done") << true << 1.0 << false << 1.0 << "100%";
        // Reports outside 0 to 1 are clamped, so 7.0 reads as done and -2.0 as not started.
        QTest::newRow("beyond one") << true << 7.0 << false << 1.0 << "100%";
        QTest::newRow("negative") << true << -2.0 << false << 0.08 << "0%";
        // Not a number fails every ordinary comparison and has no defined conversion to an
        // integer, so it is treated as 0.
        QTest::newRow("not a number")
            << true << std::numeric_limits<double>::quiet_NaN() << false << 0.08 << "0%";
        QTest::newRow("infinite") << true << std::numeric_limits<double>::infinity() << false << 1.0
                                  << "100%";
    }

    void ringFigures()
    {
        QFETCH(bool, scanning);
        QFETCH(double, progress);
        QFETCH(bool, hasItems);
        QFETCH(double, trim);
        QFETCH(QString, number);
        const auto figures = ProgressRing::figuresFor(scanning, progress, hasItems, 10'000'000'000);
        // QCOMPARE allows a tiny relative difference between doubles, so the trims need not match
        // to the last bit.
        QCOMPARE(figures.trim, trim);
        QCOMPARE(figures.number, number);
    }

    void compactCleanable_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("unit");

        // Ten billion bytes is the point from which the size is shown in whole GB.
        QTest::newRow("ten GB") << qint64(10'000'000'000) << "10"
                                << "GB cleanable";
        QTest::newRow("half rounds up") << qint64(15'500'000'000) << "16"
                                        << "GB cleanable";
        // Halves go up, not to the nearest even number, which would give 12 here. The 15.5 row
        // cannot tell the two apart, as both give 16.
        QTest::newRow("12.5 GB") << qint64(12'500'000'000) << "13"
                                 << "GB cleanable";
        // 9,223,372,036,854,775,807 bytes are about 9,223,372,036.85 GB, so rounding up must work
        // at the top of the range without overflowing.
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "9223372037"
                                 << "GB cleanable";
        // One byte below the limit the usual formatting applies, so the expected number and unit
        // are taken from formattedBytes.
        const QStringList below = formattedBytes(9'999'999'999).split(QChar(' '));
        QTest::newRow("just below") << qint64(9'999'999'999) << below.first()
                                    << QStringLiteral("%1 cleanable").arg(below.last());
    }

    void compactCleanable()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, number);
        QFETCH(QString, unit);
        L::setCurrent(AppLanguage::english);
        const auto [shownNumber, shownUnit] = ProgressRing::compactCleanable(bytes);
        QCOMPARE(shownNumber, number);
        QCOMPARE(shownUnit, unit);
    }

    void compactCleanableInChinese()
    {
        // Covers both branches, whole GB and the usual formatting, because each has to append the
        // Chinese suffix. The language comes from init.
        QCOMPARE(ProgressRing::compactCleanable(20'000'000'000).second, QStringLiteral("GB 可清理"));
        const QStringList pieces = formattedBytes(2'000'000).split(QChar(' '));
        QCOMPARE(ProgressRing::compactCleanable(2'000'000).second, pieces.last() + QStringLiteral(" 可清理"));
    }

    void moduleHeaderTexts_data()
    {
        // The module travels as an int and is cast back in the test, so this file needs no
        // metatype for the enum.
        QTest::addColumn<int>("module");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("englishHeadline");
        QTest::newRow("junk") << int(CleanerModule::systemJunk) << "清理系统缓存和临时文件"
                              << "Clean system caches and temporary files";
        QTest::newRow("apps") << int(CleanerModule::appUninstaller) << "查看大型应用"
                              << "View large apps";
        QTest::newRow("login") << int(CleanerModule::performance) << "管理开机自启动应用"
                               << "Manage apps that launch at login";
        QTest::newRow("trash") << int(CleanerModule::trash) << "检查并清空废纸篓"
                               << "Check and empty Trash";
    }

    void moduleHeaderTexts()
    {
        QFETCH(int, module);
        QFETCH(QString, headline);
        QFETCH(QString, englishHeadline);
        PanelRig panels;
        panels.state.setSelectedModule(CleanerModule(module));
        {
            // The Chinese header goes out of scope before the language changes, so the English
            // texts can only come from a header built afterwards.
            ModuleHeader header(panels.context, nullptr);
            QCOMPARE(header.findChild<QLabel*>(QStringLiteral("moduleHeadline"))->text(), headline);
            QCOMPARE(header.findChild<ScanButton*>()->text(), QStringLiteral("扫描此模块"));
            const QStringList texts = PanelRig::texts(&header);
            QVERIFY(texts.contains(QStringLiteral("清理前确认")));
        }
        L::setCurrent(AppLanguage::english);
        ModuleHeader header(panels.context, nullptr);
        QCOMPARE(header.findChild<QLabel*>(QStringLiteral("moduleHeadline"))->text(), englishHeadline);
        // Only checks that there is a description; its wording is left open.
        QVERIFY(!header.findChild<ElidedLabel*>(QStringLiteral("moduleDescription"))->text().isEmpty());
        QVERIFY(PanelRig::texts(&header).contains(QStringLiteral("Finder preview")));
    }

    void scanButtonStartsAScan()
    {
        PanelRig panels;
        panels.state.setSelectedModule(CleanerModule::trash);
        ModuleHeader header(panels.context, nullptr);
        QTest::mouseClick(header.findChild<ScanButton*>(), Qt::LeftButton);
        // The click has to go through the context's callback once and end in a running scan.
        QCOMPARE(panels.beginScans, 1);
        QVERIFY(panels.rig.store->isScanning());
    }

    void scanButtonCancelsTheRunningScan()
    {
        PanelRig panels;
        // Started directly on the store and not through the button, so beginScans stays at 0 and
        // the later check on it is meaningful.
        panels.rig.store->scan(CleanerModule::smartScan, true);
        SmartScanHeader header(panels.context, nullptr);
        auto* button = header.findChild<ScanButton*>();
        QCOMPARE(button->text(), QStringLiteral("取消扫描"));
        QTest::mouseClick(button, Qt::LeftButton);
        CleanerStore& store = *panels.rig.store;
        // While a scan runs the click must cancel it and not ask for another.
        QCOMPARE(panels.beginScans, 0);
        QVERIFY(!store.isScanning());
        QCOMPARE(store.scanProgress(), 0.0);
        QCOMPARE(store.statusMessage(), QStringLiteral("扫描已取消。"));
        // Cancelling also asks the launched work, the first one in the launcher, to stop, beyond
        // resetting the store's state.
        QVERIFY(panels.rig.launcher->stopRequested(0));
        // The cancelled scan's late results change nothing.
        panels.rig.run(0);
        QVERIFY(store.cleanupItems().empty());
        QCOMPARE(store.statusMessage(), QStringLiteral("扫描已取消。"));
    }

    void scanButtonIsDisabledWhileCleaning()
    {
        PanelRig panels;
        panels.load(CleanerModule::trash,
                    {fixtures::item(CleanerModule::trash, "t", {fixtures::target("t", 10)})});
        panels.rig.store->cleanSelected(CleanerModule::trash);
        // The cleaning must still be under way here, or a disabled button would prove nothing.
        QVERIFY(panels.rig.store->isCleaning());
        ModuleHeader moduleHeader(panels.context, nullptr);
        QVERIFY(!moduleHeader.findChild<ScanButton*>()->isEnabled());
        // The same store state is checked on both headers, since each builds its own scan button.
        panels.state.setSelectedModule(CleanerModule::smartScan);
        SmartScanHeader smartHeader(panels.context, nullptr);
        QVERIFY(!smartHeader.findChild<ScanButton*>()->isEnabled());
    }
};

QTEST_MAIN(ScanHeadersTest)
#include "ScanHeadersTest.moc"
