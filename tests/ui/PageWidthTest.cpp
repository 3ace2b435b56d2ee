/*
 * Lays out the main window's content at 1080 by 720 once for each combination of module, language
 * and scan state, and checks that nothing on the page is wider than the scroll area's viewport.
 * The fake engine answers every scan with longSnapshot, so a scanned row is measured with texts
 * far longer than usual. The launcher holds the scan's work until the test drains it, which makes
 * the moment of measuring predictable. init renews the engine, the launcher and the home for each
 * row, while the language lives in a shared manager and is set by the row itself.
 */
#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "support/ManualLauncher.h"
#include "support/StoreFixtures.h"
#include "support/TemporaryHome.h"
#include "ui/main_window/ContentView.h"

#include <QAbstractScrollArea>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

// The test table passes its values by metatype, so both enums are declared as such for addColumn
// and QFETCH.
Q_DECLARE_METATYPE(CleanerModule)
Q_DECLARE_METATYPE(AppLanguage)

namespace {
const QString longWords = QStringLiteral("with a rather long name that keeps going well past the edge");

// The index goes into the name only; the location is the same for every target.
CleanupTarget longTarget(int index, int64_t bytes)
{
    CleanupTarget target = fixtures::target(
        QStringLiteral("Chromium Code Cache and GPU Shader Cache %1 %2.sqlite-wal").arg(index).arg(longWords),
        bytes);
    target.location = QStringLiteral("~/Library/Application Support/Google/Chrome/Default/Service Worker/"
                                     "CacheStorage/0123456789abcdef0123456789abcdef");
    target.modified = QStringLiteral("3 months ago");
    return target;
}

// Uses up two indexes, index and index + 1, so a caller has to step by two to keep the target
// names distinct.
CleanupItem longItem(CleanerModule module, int index)
{
    CleanupItem item = fixtures::item(
        module, QStringLiteral("Application caches of every installed program %1").arg(longWords),
        {longTarget(index, 1'697'500'000), longTarget(index + 1, 1'697'500'000)});
    item.description = QStringLiteral("Caches that programs rebuild on their own; removing them frees space "
                                      "but the next start of each program may be a little slower %1")
                           .arg(longWords);
    // Only items of the uninstaller module carry application details; for the others appInfo stays
    // as the fixture left it.
    if (module == CleanerModule::appUninstaller)
        item.appInfo =
            AppCleanupInfo{QStringLiteral("com.example.a-very-long-bundle-identifier.") + longWords,
                           QStringLiteral("/Applications/A Very Long Application Name ") + longWords +
                               QStringLiteral(".app"),
                           5'000'000'000,
                           1'500'000'000,
                           12,
                           true};
    return item;
}

// A smart-scan-sized result with long English texts everywhere a scan puts text.
ScanSnapshot longSnapshot(CleanerModule scanned)
{
    ScanSnapshot snapshot = fixtures::snapshot(scanned, QStringLiteral("long"));
    // Each list is emptied before it is filled, so the counts on the page come from this function
    // and not from the fixture.
    snapshot.cleanupItems.clear();
    std::vector<CleanerModule> modules;
    // A smart scan brings together items of five modules, any other scan only those of its own
    // module.
    if (scanned == CleanerModule::smartScan)
        modules = {CleanerModule::systemJunk, CleanerModule::largeFiles, CleanerModule::privacy,
                   CleanerModule::appUninstaller, CleanerModule::trash};
    else
        modules = {scanned};
    int index = 0;
    // Two items per module. The index grows by two per item, so a smart scan's ten items start at
    // 0, 2, up to 18 and their targets are numbered 0 to 19 without a repeat.
    for (CleanerModule module : modules)
        for (int i = 0; i < 2; ++i, index += 2)
            snapshot.cleanupItems.push_back(longItem(module, index));
    snapshot.fileCandidates.clear();
    // Only the location of longTarget is used here, so the byte count of 1 has no effect; the size
    // shown is the text "12.34 GB".
    for (int i = 0; i < 6; ++i)
        snapshot.fileCandidates.push_back(FileCandidate{
            newIdentifier(), QStringLiteral("Virtual Machine Disk Image %1 %2.vmdk").arg(i).arg(longWords),
            longTarget(i, 1).location, QStringLiteral("12.34 GB"), QStringLiteral("2 years ago"),
            QStringLiteral("doc"), "/nowhere/disk.vmdk"});
    snapshot.storageSegments = {
        StorageSegment{newIdentifier(), QStringLiteral("Applications and their support files"),
                       QStringLiteral("123.45 GB"), 0.4, Tint::cyan},
        StorageSegment{newIdentifier(), QStringLiteral("Documents, downloads and everything else"),
                       QStringLiteral("234.56 GB"), 0.5, Tint::orange}};
    snapshot.diskSummary =
        QStringLiteral("358.01 GB used of 494.38 GB on the volume mounted at /home ") + longWords;
    snapshot.memorySnapshot = MemorySnapshot{17'179'869'184, 1'000'000'000, 8'000'000'000, 3'000'000'000,
                                             2'000'000'000,  3'000'000'000, 2'500'000'000};
    snapshot.memoryApps.clear();
    for (int i = 0; i < 5; ++i)
        snapshot.memoryApps.push_back(
            MemoryApp{QString::number(i),
                      QStringLiteral("A Memory Hungry Application %1 ").arg(i) + longWords,
                      QStringLiteral("com.example.memory-hungry-application.") + longWords,
                      std::nullopt,
                      2'345'678'901,
                      14,
                      {100 + i},
                      false});
    snapshot.startupItems.clear();
    for (int i = 0; i < 4; ++i) {
        // i % 2 gives 0, 1, 0, 1, so the four items split evenly between the two values of the
        // fixture's second argument.
        StartupItem item =
            fixtures::startupItem(QStringLiteral("Background Helper %1 ").arg(i) + longWords, i % 2);
        item.label = QStringLiteral("com.example.background-helper-agent.") + longWords;
        snapshot.startupItems.push_back(item);
    }
    return snapshot;
}

// The widgets inside the page that reach past its right edge, by name and class.
QStringList pastTheEdge(QWidget* page)
{
    QStringList found;
    // findChildren searches the whole tree below the page, not just its direct children.
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        // Hidden widgets take no room and may keep an old geometry. Asking relative to the page
        // leaves the state of its ancestors out of it.
        if (!widget->isVisibleTo(page))
            continue;
        // What scrolls inside a nested scroll area is clipped by it.
        bool scrolled = false;
        // The walk starts at the widget's parent and stops before the page. A nested scroll area
        // is therefore still measured itself, while what it holds is skipped, and the outer area
        // around the page does not count.
        for (QWidget* up = widget->parentWidget(); up && up != page; up = up->parentWidget())
            if (qobject_cast<QAbstractScrollArea*>(up))
                scrolled = true;
        if (scrolled)
            continue;
        // Maps the point just past the widget's last column. A child at x 300 with width 200 gives
        // 500, which still fits a page of width 500 because only a greater value is reported.
        const int right = widget->mapTo(page, QPoint(widget->width(), 0)).x();
        if (right > page->width())
            found << QStringLiteral("%1 %2 (%3 > %4)")
                         .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName())
                         .arg(right)
                         .arg(page->width());
    }
    return found;
}
} // namespace

// At the window's minimum size every page fits the scroll area's width, whatever the texts.
class PageWidthTest : public QObject
{
    Q_OBJECT

    FakeStoreEngine engine;
    // Shared with the view under test, so the work the view launches can be run from the test
    // body.
    std::shared_ptr<ManualLauncher> launcher;
    std::unique_ptr<TemporaryHome> home;

private slots:
    // Sends the standard paths to Qt's test locations, away from the user's own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // The manager outlives the view and the rows, so the language is put back once at the end.
    void cleanupTestCase() { LanguageManager::shared().setLanguage(AppLanguage::chinese); }

    void init()
    {
        // Runs before every data row; a fresh engine drops the hints and handlers of the row
        // before.
        engine = FakeStoreEngine();
        // Every module limited, so that each page shows its permission warning.
        engine.hints = {
            fixtures::hint(QStringLiteral("Full Disk Access for the folders of other programs"), false,
                           {CleanerModule::smartScan, CleanerModule::systemJunk, CleanerModule::largeFiles,
                            CleanerModule::privacy, CleanerModule::appUninstaller, CleanerModule::performance,
                            CleanerModule::memoryOptimization, CleanerModule::trash})};
        // Answers at once and reports no progress. The module asked for decides which items come
        // back.
        engine.onScan = [](CleanerModule module, const StoreEngine::Progress&) {
            return longSnapshot(module);
        };
        launcher = std::make_shared<ManualLauncher>();
        home = std::make_unique<TemporaryHome>();
    }
    // Destroys the old home before the next init builds one. The assignment in init alone would
    // construct the new home first and destroy the old one afterwards.
    void cleanup() { home.reset(); }

    void everyPageFitsTheMinimumWindow_data()
    {
        QTest::addColumn<CleanerModule>("module");
        QTest::addColumn<AppLanguage>("language");
        QTest::addColumn<bool>("scanned");
        // Gives four rows per module: two languages, each before and after a scan. The unscanned
        // rows measure the page without any results.
        for (CleanerModule module : Enums::allModules())
            for (AppLanguage language : {AppLanguage::english, AppLanguage::chinese})
                for (bool scanned : {false, true})
                    QTest::addRow("%s %s %s", qPrintable(Enums::rawValue(module)),
                                  language == AppLanguage::english ? "en" : "zh",
                                  scanned ? "scanned" : "unscanned")
                        << module << language << scanned;
    }

    void everyPageFitsTheMinimumWindow()
    {
        QFETCH(CleanerModule, module);
        QFETCH(AppLanguage, language);
        QFETCH(bool, scanned);
        // Set before the view is built, so that its texts are in the row's language from the
        // start.
        LanguageManager::shared().setLanguage(language);
        ContentView view(LanguageManager::shared(), engine.engine(), launcher);
        view.resize(1080, 720);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setSelectedModule(module);
        if (scanned) {
            view.beginScan();
            // Repeats until nothing is pending, because delivering one result may launch further
            // work. The queued calls have to be delivered within the loop for that work to show up
            // in pending().
            while (launcher->pending() > 0) {
                launcher->runPending();
                deliverQueuedCalls();
            }
        }
        // A top-level widget grows when its layout needs more than it was given. Without this
        // check a page that is too wide could pass by widening the window.
        QCOMPARE(view.width(), 1080);
        // Makes sure that the scan really filled the store, since an empty page would fit
        // trivially. The performance and memory modules may have no cleanup items.
        if (scanned)
            QVERIFY(!view.store().cleanupItems().empty() || module == CleanerModule::performance ||
                    module == CleanerModule::memoryOptimization);

        QScrollArea* scroll = view.scrollArea();
        QWidget* page = view.page();
        QVERIFY(page);
        // The scroll area lays the page out at its viewport's width, or wider when the page needs more.
        const int viewport = scroll->viewport()->width();
        // The layout settles through events, so the width is polled. The page must first have
        // reached the viewport's width before an upper bound says anything.
        QTRY_VERIFY(page->width() >= viewport);
        // Checked before the actual width because its message tells how much room the page asks
        // for, which is the cause of any overflow.
        QVERIFY2(page->minimumSizeHint().width() <= viewport,
                 qPrintable(QStringLiteral("page needs %1, viewport %2")
                                .arg(page->minimumSizeHint().width())
                                .arg(viewport)));
        QVERIFY(page->width() <= viewport);
        // A maximum of 0 means the area has nothing to scroll sideways.
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        // The page can have the right width while a child still sticks out, so the children are
        // measured too. On failure the list is computed again to name the offenders.
        QTRY_VERIFY2(pastTheEdge(page).isEmpty(), qPrintable(pastTheEdge(page).join(QStringLiteral("; "))));
    }
};

// QTEST_MAIN supplies the application object that widgets need. The moc include after it is
// required because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(PageWidthTest)
#include "PageWidthTest.moc"
