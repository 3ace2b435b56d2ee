#include "ui/main_window/ContentView.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "support/ManualLauncher.h"
#include "support/StoreFixtures.h"

#include <QLabel>
#include <QPointer>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

class ContentViewTest : public QObject
{
    Q_OBJECT

    FakeStoreEngine engine;
    std::shared_ptr<ManualLauncher> launcher;

    std::unique_ptr<ContentView> makeView()
    {
        return std::make_unique<ContentView>(LanguageManager::shared(), engine.engine(), launcher);
    }

    static QString shownTitle(const ContentView& view)
    {
        auto* label = view.findChild<QLabel*>(QStringLiteral("moduleTitle"));
        return label ? label->text() : QString();
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        LanguageManager::shared().setLanguage(AppLanguage::chinese);
        engine = FakeStoreEngine();
        engine.hints = {fixtures::hint(QStringLiteral("完全磁盘访问"), false, {CleanerModule::privacy})};
        launcher = std::make_shared<ManualLauncher>();
    }

    void appearingShowsTheUnscannedSmartScanWithFreshHints()
    {
        auto view = makeView();
        QCOMPARE(engine.hintCalls, 0);
        view->show();
        QVERIFY(engine.hintCalls >= 1);
        const CleanerStore& store = view->store();
        QCOMPARE(store.permissionHints().size(), size_t(1));
        QCOMPARE(store.permissionHints().front().title, QStringLiteral("完全磁盘访问"));
        QCOMPARE(store.activeModule(), CleanerModule::smartScan);
        QCOMPARE(store.lastScanLabel(), QStringLiteral("未扫描"));
        QVERIFY(!store.isScanning());
        QCOMPARE(launcher->started(), size_t(0));
        QCOMPARE(view->selectedModule(), CleanerModule::smartScan);
        QCOMPARE(view->selectedFilter(), CleanupFilter::all);
        QCOMPARE(shownTitle(*view), QStringLiteral("智能扫描"));
    }

    void pickingAModuleShowsItInTheStore()
    {
        auto view = makeView();
        view->show();
        view->setSelectedModule(CleanerModule::largeFiles);
        QCOMPARE(view->store().activeModule(), CleanerModule::largeFiles);
        QCOMPARE(shownTitle(*view), QStringLiteral("大文件"));
    }

    void languageChangeResetsTheStoreAndRebuildsThePage()
    {
        auto& language = LanguageManager::shared();
        auto view = makeView();
        view->show();
        view->setSelectedModule(CleanerModule::trash);
        view->store().scan(CleanerModule::trash, true);
        QVERIFY(view->store().isScanning());
        QPointer<QWidget> before = view->page();

        // The manager announces every assignment; the same language changes nothing.
        language.setLanguage(AppLanguage::chinese);
        QCOMPARE(view->page(), before.data());
        QVERIFY(view->store().isScanning());

        language.setLanguage(AppLanguage::english);
        QVERIFY(!before);
        QVERIFY(!view->store().isScanning());
        QCOMPARE(view->store().lastScanLabel(), QStringLiteral("Not scanned"));
        QCOMPARE(view->selectedModule(), CleanerModule::trash);
        QCOMPARE(shownTitle(*view), QStringLiteral("Trash"));
    }
};

QTEST_MAIN(ContentViewTest)
#include "ContentViewTest.moc"
