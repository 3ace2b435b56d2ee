/*
 * Shows the main content view at 1080 by 720 for one module, language and scan state at a time,
 * and checks that the page neither needs nor takes more width than the scroll area's viewport.
 * init() gives each row a fresh fake engine whose scans return long texts, and a launcher that
 * holds background work until the test runs it. The checks go from the window's width to the
 * page's own and end with the widgets inside it, because a page can fit while a child still hangs
 * over its edge.
 */
#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "support/LongTextSnapshot.h"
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

// A type needs a metatype before addColumn and QFETCH can carry it in the test table.
Q_DECLARE_METATYPE(CleanerModule)
Q_DECLARE_METATYPE(AppLanguage)

namespace {
// The widgets inside the page that reach past its right edge, by name and class.
QStringList pastTheEdge(QWidget* page)
{
    QStringList found;
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        // Asks whether the widget would show whenever the page does, so hidden parts of the page
        // are left out.
        if (!widget->isVisibleTo(page))
            continue;
        // What scrolls inside a nested scroll area is clipped by it.
        bool scrolled = false;
        // The walk stops at the page, so the scroll area that holds the page itself does not
        // count. It starts at the parent, so a nested scroll area's own frame is still measured.
        for (QWidget* up = widget->parentWidget(); up && up != page; up = up->parentWidget())
            if (qobject_cast<QAbstractScrollArea*>(up))
                scrolled = true;
        if (scrolled)
            continue;
        // The x just past the widget's last pixel, in page coordinates. A widget at 900 with width
        // 180 gives 1080: it fits a page 1080 wide and is reported on one of 1000.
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
    std::shared_ptr<ManualLauncher> launcher;
    std::unique_ptr<TemporaryHome> home;

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanupTestCase() { LanguageManager::shared().setLanguage(AppLanguage::chinese); }

    void init()
    {
        engine = FakeStoreEngine();
        // Every module limited, so that each page shows its permission warning.
        engine.hints = {
            fixtures::hint(QStringLiteral("Full Disk Access for the folders of other programs"), false,
                           {CleanerModule::smartScan, CleanerModule::systemJunk, CleanerModule::largeFiles,
                            CleanerModule::privacy, CleanerModule::appUninstaller, CleanerModule::performance,
                            CleanerModule::memoryOptimization, CleanerModule::trash})};
        engine.onScan = [](CleanerModule module, const StoreEngine::Progress&) {
            return fixtures::longTextSnapshot(module);
        };
        launcher = std::make_shared<ManualLauncher>();
        home = std::make_unique<TemporaryHome>();
    }
    // Dropped here because make_unique in init() would build the next home before the old one is
    // destroyed.
    void cleanup() { home.reset(); }

    void everyPageFitsTheMinimumWindow_data()
    {
        QTest::addColumn<CleanerModule>("module");
        QTest::addColumn<AppLanguage>("language");
        QTest::addColumn<bool>("scanned");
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
        LanguageManager::shared().setLanguage(language);
        ContentView view(LanguageManager::shared(), engine.engine(), launcher);
        view.resize(1080, 720);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setSelectedModule(module);
        if (scanned) {
            view.beginScan();
            // Delivering queued calls can start further work, so both steps repeat until nothing
            // is pending.
            while (launcher->pending() > 0) {
                launcher->runPending();
                deliverQueuedCalls();
            }
        }
        // A window whose minimum is wider than 1080 would not shrink to it, and the checks below
        // would then measure a roomier page.
        QCOMPARE(view.width(), 1080);
        // Without items a scanned page would have little to overflow with, so the scan must have
        // brought some, except for the two modules that may have none.
        if (scanned)
            QVERIFY(!view.store().cleanupItems().empty() || module == CleanerModule::performance ||
                    module == CleanerModule::memoryOptimization);

        QScrollArea* scroll = view.scrollArea();
        QWidget* page = view.page();
        QVERIFY(page);
        // The scroll area lays the page out at its viewport's width, or wider when the page needs more.
        const int viewport = scroll->viewport()->width();
        // Layout settles in the event loop, hence the retry. Together with the upper bound below,
        // this pins the page to exactly the viewport's width.
        QTRY_VERIFY(page->width() >= viewport);
        QVERIFY2(page->minimumSizeHint().width() <= viewport,
                 qPrintable(QStringLiteral("page needs %1, viewport %2")
                                .arg(page->minimumSizeHint().width())
                                .arg(viewport)));
        QVERIFY(page->width() <= viewport);
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        QTRY_VERIFY2(pastTheEdge(page).isEmpty(), qPrintable(pastTheEdge(page).join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(PageWidthTest)
#include "PageWidthTest.moc"
