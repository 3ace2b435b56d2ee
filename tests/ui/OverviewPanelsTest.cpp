/*
 * Checks the storage, health and permission panels both through their static functions, which turn
 * the store's state into segments, figures or hints, and through the widgets built from them. Each
 * test drives a fresh PanelRig: it scans with a fake engine or sets permission hints, then reads
 * the result. Before any scan or hints the panels must show placeholders. Button presses are
 * observed through counters in the rig, and the last test keeps one card alive while its data
 * changes.
 */
#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "support/PanelRig.h"
#include "ui/components/ElidedLabel.h"
#include "ui/main_window/HealthPanel.h"
#include "ui/main_window/PermissionPanel.h"
#include "ui/main_window/StorageOverview.h"
#include "ui/main_window/StorageSegmentBar.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <cmath>
#include <limits>

class OverviewPanelsTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { L::setCurrent(AppLanguage::chinese); }
    void cleanup() { L::setCurrent(AppLanguage::chinese); }

    void storagePlaceholdersBeforeAScan()
    {
        PanelRig panels;
        const auto segments = StorageOverview::activeSegments(*panels.rig.store);
        QCOMPARE(segments.size(), size_t(3));
        QCOMPARE(segments[0].label, QStringLiteral("已使用"));
        QCOMPARE(segments[1].label, QStringLiteral("可清理"));
        QCOMPARE(segments[2].label, QStringLiteral("可用"));
        // The placeholder fractions add up to 1 (0.72 + 0.06 + 0.22), so they fill the bar
        // exactly.
        QCOMPARE(segments[0].fraction, 0.72);
        QCOMPARE(segments[1].fraction, 0.06);
        QCOMPARE(segments[2].fraction, 0.22);
        QCOMPARE(segments[0].color, Tint::cyan);
        QCOMPARE(segments[1].color, Tint::green);
        QCOMPARE(segments[2].color, Tint::gray);
        QVERIFY(segments[0].id != segments[1].id);

        StorageOverview card(panels.context, nullptr);
        for (const auto* value : card.findChildren<QLabel*>(QStringLiteral("legendValue")))
            QCOMPARE(value->text(), QStringLiteral("--"));
        QCOMPARE(card.findChildren<QWidget*>(QStringLiteral("legendCell")).size(), 3);

        // Once a scan has finished, the scanned segments replace the three placeholders. A second
        // card is built afterwards to read the new state.
        panels.rig.scanNow(CleanerModule::smartScan);
        const auto scanned = StorageOverview::activeSegments(*panels.rig.store);
        QCOMPARE(scanned.size(), size_t(1));
        StorageOverview after(panels.context, nullptr);
        QCOMPARE(after.findChild<ElidedLabel*>(QStringLiteral("diskSummary"))->text(),
                 panels.rig.store->diskSummary());
    }

    void segmentWidthsKeepTheirMinimum()
    {
        const auto segment = [](double fraction) {
            return StorageSegment{newIdentifier(), QString(), QString(), fraction, Tint::cyan};
        };
        // Each width is the fraction of 400, but at least 8: 0.72 gives 288 and 0.06 gives 24,
        // while 0.001 would give 0.4 and is raised to 8. Negative and NaN fractions also end at 8.
        // The results add up to 424, so raised segments are not paid for by shrinking the others.
        const auto widths =
            StorageSegmentBar::segmentWidths({segment(0.72), segment(0.06), segment(0.22), segment(0.001),
                                              segment(-1), segment(std::numeric_limits<double>::quiet_NaN())},
                                             400);
        QCOMPARE(widths[0], 288.0);
        QCOMPARE(widths[1], 24.0);
        QCOMPARE(widths[2], 88.0);
        QCOMPARE(widths[3], 8.0);
        QCOMPARE(widths[4], 8.0);
        QCOMPARE(widths[5], 8.0);
    }

    void legendColumnsAdapt_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // The rows fit columns of at least 120 with gaps of 12: two need 2 * 120 + 12 = 252 and
        // three need 3 * 120 + 2 * 12 = 384, while 251 is one short of two. At 800 six fit, as
        // they need 780. Below the width of a single column the answer is still 1, not 0.
        QTest::newRow("narrow") << 60 << 1;
        QTest::newRow("one") << 251 << 1;
        QTest::newRow("two") << 252 << 2;
        QTest::newRow("three") << 384 << 3;
        QTest::newRow("wide") << 800 << 6;
    }

    void legendColumnsAdapt()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(StorageOverview::legendColumns(width), columns);
    }

    void healthLevelsAreCappedShares()
    {
        PanelRig panels;
        // The fake must be given its snapshot before scanNow(), which is what makes the store take
        // in these counts.
        panels.rig.fake.onScan = [](CleanerModule module, const StoreEngine::Progress&) {
            ScanSnapshot snapshot = fixtures::snapshot(module, QStringLiteral("health"));
            snapshot.startupCount = 50;
            snapshot.backgroundCount = 0;
            snapshot.privacyCount = 30;
            return snapshot;
        };
        panels.rig.scanNow(CleanerModule::smartScan);
        const auto figures = HealthPanel::metrics(*panels.rig.store);
        QCOMPARE(figures.size(), size_t(3));
        QCOMPARE(figures[0].title, QStringLiteral("启动项"));
        QCOMPARE(figures[0].value, QStringLiteral("50"));
        // A count of 50 is past this figure's full mark, so the level stops at 1.0 while the value
        // still shows the real number. The privacy count of 30 gives 0.25, a quarter of a full
        // mark of 120.
        QCOMPARE(figures[0].level, 1.0);
        QCOMPARE(figures[1].level, 0.0);
        QCOMPARE(figures[2].level, 0.25);
        QCOMPARE(figures[2].color, Tint::pink);

        // Titles are looked up when metrics() is called, so the same store gives English text
        // without a new scan.
        L::setCurrent(AppLanguage::english);
        QCOMPARE(HealthPanel::metrics(*panels.rig.store)[1].title, QStringLiteral("Background folders"));
    }

    void permissionHeaderFollowsTheSelectedModule()
    {
        PanelRig panels;
        // One missing permission that concerns privacy and one granted permission that concerns
        // system junk, so the shield can differ by module while both rows stay listed.
        panels.rig.store->setPermissionHints({fixtures::hint("mail", false, {CleanerModule::privacy}),
                                              fixtures::hint("home", true, {CleanerModule::systemJunk})});
        // Builds a new card for each module. QVERIFY cannot be used here, since it returns without
        // a value, so a wrong row count comes back as a string that matches neither expected
        // result.
        const auto shield = [&](CleanerModule module) {
            panels.state.setSelectedModule(module);
            PermissionPanel card(panels.context, nullptr);
            if (card.findChildren<QWidget*>(QStringLiteral("permissionHint")).size() != 2)
                return QStringLiteral("wrong rows");
            return card.findChild<QLabel*>(QStringLiteral("limitedShield")) ? QStringLiteral("limited")
                                                                            : QStringLiteral("granted");
        };
        // Neither hint names the smart scan, yet the missing permission still limits it. System
        // junk ignores that hint, because its own permission is granted.
        QCOMPARE(shield(CleanerModule::smartScan), QStringLiteral("limited"));
        QCOMPARE(shield(CleanerModule::privacy), QStringLiteral("limited"));
        QCOMPARE(shield(CleanerModule::systemJunk), QStringLiteral("granted"));
    }

    void permissionPlaceholderUntilHintsAreRead()
    {
        PanelRig panels;
        L::setCurrent(AppLanguage::english);
        const auto hints = PermissionPanel::activeHints(*panels.rig.store);
        QCOMPARE(hints.size(), size_t(1));
        QCOMPARE(hints[0].title, QStringLiteral("Home Directory"));
        QCOMPARE(hints[0].description, QStringLiteral("Permission status will be detected after scanning"));
        QVERIFY(hints[0].isGranted);
        QCOMPARE(hints[0].symbol, QStringLiteral("house"));
        PermissionPanel card(panels.context, nullptr);
        QVERIFY(card.findChild<QLabel*>(QStringLiteral("grantedShield")));
        QCOMPARE(card.findChild<ElidedLabel*>(QStringLiteral("hintTitle"))->text(),
                 QStringLiteral("Home Directory"));
    }

    void permissionButtonsCallTheirActions()
    {
        PanelRig panels;
        PermissionPanel card(panels.context, nullptr);
        QTest::mouseClick(card.findChild<QPushButton*>(QStringLiteral("openFullDiskAccess")), Qt::LeftButton);
        QCOMPARE(panels.fullDiskAccessOpens, 1);
        // Checking the other counter too catches buttons wired to the wrong action.
        QCOMPARE(panels.rechecks, 0);
        QTest::mouseClick(card.findChild<QPushButton*>(QStringLiteral("recheckPermissions")), Qt::LeftButton);
        QCOMPARE(panels.rechecks, 1);
        QCOMPARE(panels.fullDiskAccessOpens, 1);
        QCOMPARE(panels.beginScans, 0);
    }

    // New hints change the shield and the rows in the same card: a press on the recheck button that the
    // hints arrive during still ends in a recheck, and the button keeps focus.
    void permissionButtonsSurviveNewHints()
    {
        PanelRig panels;
        PermissionPanel card(panels.context, nullptr);
        card.show();
        auto* recheck = card.findChild<QPushButton*>(QStringLiteral("recheckPermissions"));
        recheck->setFocus(Qt::TabFocusReason);
        // A button emits clicked on release, so the press is left open here. If the card replaced
        // the button when the hints arrived, the release would have no pressed button to complete.
        QTest::mousePress(recheck, Qt::LeftButton);
        panels.rig.store->setPermissionHints({fixtures::hint("mail", false, {CleanerModule::privacy}),
                                              fixtures::hint("home", true, {CleanerModule::systemJunk})});
        // Runs the event loop until the card has updated, because the change need not reach the
        // widgets inside the setter call.
        QTRY_VERIFY(card.findChild<QLabel*>(QStringLiteral("limitedShield")));
        QCOMPARE(card.findChildren<QWidget*>(QStringLiteral("permissionHint")).size(), qsizetype(2));
        // Compares pointers: it has to be the same button object, not a new one with the same
        // name.
        QCOMPARE(card.findChild<QPushButton*>(QStringLiteral("recheckPermissions")), recheck);
        // focusWidget() gives the card's own focus child, so the check does not depend on the
        // window being active.
        QCOMPARE(card.focusWidget(), recheck);
        QTest::mouseRelease(recheck, Qt::LeftButton);
        QCOMPARE(panels.rechecks, 1);
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(OverviewPanelsTest)
#include "OverviewPanelsTest.moc"
