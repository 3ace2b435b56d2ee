/*
 * Runs performanceItems() against a temporary home and checks the items it builds from
 * Library/LaunchAgents and Library/Saved Application State. Each test creates its home first and
 * then scans, so the result depends on the fixture alone. The launch agents come at index 0 and
 * the saved state, when there is one, at index 1. Neither item may arrive preselected, and the
 * launch agents stay preview only whatever the folder holds.
 */
#include "engine/Localization.h"
#include "engine/Scanners.h"
#include "support/TemporaryHome.h"

#include <QtTest>

using namespace CleanerService;

class PerformanceScannerTest : public QObject
{
    Q_OBJECT

private slots:
    void missingFoldersGiveTwoUncleanableItems()
    {
        TemporaryHome home;
        // The language is shared state. English is set only around the scan and put back before
        // the first check, because a failing QCOMPARE returns at once and would leave English on
        // for the later tests, one of which expects a Chinese title.
        L::setCurrent(AppLanguage::english);
        const auto items = performanceItems();
        L::setCurrent(AppLanguage::chinese);
        QCOMPARE(items.size(), size_t(2));
        QCOMPARE(items[0].title, QString("User Launch Agents"));
        QCOMPARE(items[0].description,
                 QString("Login launch configs in ~/Library/LaunchAgents; no items found"));
        QCOMPARE(items[0].risk, CleanupRisk::previewOnly);
        QCOMPARE(items[1].title, QString("Saved Application State"));
        QCOMPARE(items[1].description,
                 QString("Window restore state and temporary session files; no items found"));
        QCOMPARE(items[1].risk, CleanupRisk::cautious);
        for (const auto& item : items) {
            QCOMPARE(item.module, CleanerModule::performance);
            QVERIFY(!item.isCleanable && !item.isSelected && item.targets.empty());
            QCOMPARE(item.bytes, int64_t(0));
        }
    }

    void launchAgentsArePreviewedWhateverTheirKind()
    {
        TemporaryHome home;
        home.writeFile("Library/LaunchAgents/com.app.agent.plist", QByteArray(2000, 'p'));
        home.writeFile("Library/LaunchAgents/notes.txt");
        home.writeFile("Library/LaunchAgents/folder/inner");
        home.writeFile("Library/LaunchAgents/.hidden.plist");
        const auto items = performanceItems();
        QCOMPARE(items.size(), size_t(2));
        const CleanupItem& agents = items[0];
        // Four entries were written and three count: the plist, the text file and the folder as
        // one target. The hidden plist is left out.
        QCOMPARE(agents.targets.size(), size_t(3));
        QCOMPARE(agents.files, int64_t(3));
        QVERIFY(!agents.isCleanable && !agents.isSelected);
        QCOMPARE(agents.risk, CleanupRisk::previewOnly);
        QCOMPARE(agents.symbol, QString("power"));
        QCOMPARE(agents.tint, Tint::green);
        QCOMPARE(agents.targets.flags(), std::vector<bool>(3, false));
        for (const auto& t : agents.targets)
            QVERIFY(t.name != ".hidden.plist");
    }

    void savedStateWithoutBytesIsLeftOut()
    {
        TemporaryHome home;
        // The folder exists but holds no bytes, and then the item disappears. A missing folder, by
        // contrast, still gives an item that says nothing was found.
        home.makeFolder("Library/Saved Application State/com.app.savedState");
        const auto items = performanceItems();
        QCOMPARE(items.size(), size_t(1));
        QCOMPARE(items[0].title, QString("用户启动代理"));
    }

    void savedStateWithFilesIsCleanableButNotPreselected()
    {
        TemporaryHome home;
        home.writeFile("Library/Saved Application State/com.a.savedState/windows.plist",
                       QByteArray(5000, 'w'));
        home.writeFile("Library/Saved Application State/com.b.savedState/data.data");
        const auto items = performanceItems();
        QCOMPARE(items.size(), size_t(2));
        const CleanupItem& state = items[1];
        QVERIFY(state.isCleanable);
        QVERIFY(!state.isSelected);
        QCOMPARE(state.risk, CleanupRisk::cautious);
        QCOMPARE(state.symbol, QString("clock.arrow.circlepath"));
        QCOMPARE(state.tint, Tint::cyan);
        QCOMPARE(state.targets.size(), size_t(2));
        QCOMPARE(state.files, int64_t(2));
        // The item can be cleaned, yet neither of its two targets is ticked.
        QCOMPARE(state.targets.flags(), std::vector<bool>(2, false));
    }
};

QTEST_GUILESS_MAIN(PerformanceScannerTest)
#include "PerformanceScannerTest.moc"
