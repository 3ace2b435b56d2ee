#include "engine/CleanerService.h"
#include "engine/Localization.h"
#include "platform/DirectoryWalker.h"
#include "state/CleanerStore.h"
#include "support/ManualLauncher.h"
#include "support/StoreFixtures.h"
#include "support/TemporaryHome.h"
#include "ui/components/CleanupDetailSheet.h"
#include "ui/components/CleanupResultSheet.h"
#include "ui/components/ElidedLabel.h"
#include "ui/components/ResultMetric.h"
#include "ui/main_window/BottomActionBar.h"
#include "ui/main_window/CleanConfirmation.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/WindowState.h"

#include <QLabel>
#include <QStandardPaths>
#include <QtTest>

namespace fs = std::filesystem;

// One offered path: which item offers it (items are made in the order of their first path), where it
// lies in the home, its size and whether it is ticked.
struct Offer
{
    int item;
    CleanerModule module;
    const char* path;
    int64_t bytes;
    bool selected = true;
};
using Offers = std::vector<Offer>;
Q_DECLARE_METATYPE(Offers)

namespace {

// The items of the offers, each target with the identity of the file the home holds for it, so that a
// real clean acts on it.
std::vector<CleanupItem> itemsOf(const TemporaryHome& home, const Offers& offers)
{
    std::vector<CleanupItem> items;
    for (const Offer& offer : offers) {
        if (offer.item >= int(items.size()))
            items.push_back(fixtures::item(offer.module, QStringLiteral("item %1").arg(offer.item), {}));
        const fs::path url = home / offer.path;
        if (!fs::exists(url))
            home.writeFile(fs::path(offer.path) / "content");
        CleanupTarget target = fixtures::target(QString::fromStdString(url.filename()), offer.bytes).record;
        target.url = url;
        target.identity = platform::entryStatus(url)->identity();
        CleanupItem& item = items[size_t(offer.item)];
        item.targets.push_back(target, offer.selected);
        item.bytes += offer.bytes;
    }
    for (CleanupItem& item : items)
        item.isSelected = item.hasSelectedTarget();
    return items;
}

QString metricValue(const CleanupResultSheet& sheet, int n)
{
    return sheet.findChildren<ResultMetric*>()[n]->findChild<ElidedLabel*>(QStringLiteral("value"))->text();
}
} // namespace

// What a selection adds up to, as each place shows it: the pre-clean sheet's paths and bytes, the
// bottom bar's and the confirmation's bytes, and the result sheet of a real clean of it. A path inside
// another selected path, or named by two items, is one path and its bytes count once.
class SelectionFiguresTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { L::setCurrent(AppLanguage::chinese); }

    void everyPlaceCountsEachPathOnce_data()
    {
        QTest::addColumn<Offers>("offers");
        QTest::addColumn<int>("paths");
        QTest::addColumn<qint64>("bytes");

        using M = CleanerModule;
        QTest::newRow("apart") << Offers{{0, M::systemJunk, "Library/Caches/a", 100},
                                         {0, M::systemJunk, "Library/Caches/b", 200}}
                               << 2 << qint64(300);
        QTest::newRow("a browser cache inside the caches folder it lies in")
            << Offers{{0, M::systemJunk, "Library/Caches/Google", 2300},
                      {1, M::privacy, "Library/Caches/Google/Chrome/Default/Cache", 2000},
                      {1, M::privacy, "Library/Caches/Google/Chrome/Default/Code Cache", 300}}
            << 1 << qint64(2300);
        QTest::newRow("the inner path offered before its folder")
            << Offers{{0, M::privacy, "Library/Caches/Google/Chrome/Default/Cache", 2000},
                      {1, M::systemJunk, "Library/Caches/Google", 2300},
                      {1, M::systemJunk, "Library/Caches/other", 40}}
            << 2 << qint64(2340);
        QTest::newRow("one download offered by two modules")
            << Offers{{0, M::systemJunk, "Downloads/old.dmg", 5000},
                      {1, M::largeFiles, "Downloads/old.dmg", 5000}}
            << 1 << qint64(5000);
        QTest::newRow("the inner path alone while its folder is not ticked")
            << Offers{{0, M::systemJunk, "Library/Caches/Google", 2300, false},
                      {0, M::systemJunk, "Library/Caches/other", 40},
                      {1, M::privacy, "Library/Caches/Google/Chrome/Default/Cache", 2000}}
            << 2 << qint64(2040);
        QTest::newRow("deep nesting over three items")
            << Offers{{0, M::privacy, "Library/Caches/G/C/D/Cache", 1},
                      {1, M::appUninstaller, "Library/Caches/G/C", 5},
                      {2, M::systemJunk, "Library/Caches/G", 9},
                      {2, M::systemJunk, "Library/Caches/H", 4}}
            << 2 << qint64(13);
    }

    void everyPlaceCountsEachPathOnce()
    {
        QFETCH(Offers, offers);
        QFETCH(int, paths);
        QFETCH(qint64, bytes);

        TemporaryHome home;
        StoreRig rig;
        WindowState state;
        PanelContext context{*rig.store, state, [] {}, {}, [] {}, {}};
        const std::vector<CleanupItem> items = itemsOf(home, offers);
        rig.fake.onScan = [items](CleanerModule, const StoreEngine::Progress&) {
            ScanSnapshot snapshot{};
            snapshot.cleanupItems = items;
            return snapshot;
        };
        rig.scanNow(CleanerModule::smartScan);
        CleanerStore& store = *rig.store;

        CleanupDetailSheet sheet(store, CleanerModule::smartScan);
        QCOMPARE(sheet.findChild<QLabel*>(QStringLiteral("sheetSubtitle"))->text(),
                 QStringLiteral("已选择 %1 个路径，预计释放 %2").arg(paths).arg(formattedBytes(bytes)));

        BottomActionBar bar(context, nullptr);
        QCOMPARE(bar.findChild<QLabel*>(QStringLiteral("summaryText"))->text(),
                 QStringLiteral("当前选择 %1").arg(formattedBytes(bytes)));
        QVERIFY(CleanTexts::confirmationMessage(store, CleanerModule::smartScan)
                    .contains(QStringLiteral("当前选择 %1。").arg(formattedBytes(bytes))));

        rig.fake.onClean = [](const std::vector<CleanupItem>& chosen) {
            return CleanerService::clean(chosen);
        };
        store.cleanSelected(CleanerModule::smartScan);
        rig.runLast();
        QVERIFY(store.latestReport());
        CleanupResultSheet result(*store.latestReport(), CleanerModule::smartScan, {}, {});
        QCOMPARE(metricValue(result, 0), formattedBytes(bytes));
        QCOMPARE(metricValue(result, 1), QString::number(paths)); // processed
        QCOMPARE(metricValue(result, 2), QStringLiteral("0"));    // failed
        QCOMPARE(metricValue(result, 3), QString::number(paths)); // selected
        // Every ticked path is gone, the nested ones with the folder that held them.
        for (const Offer& offer : offers) {
            if (offer.selected)
                QVERIFY2(!fs::exists(home / offer.path), offer.path);
        }
    }
};

QTEST_MAIN(SelectionFiguresTest)
#include "SelectionFiguresTest.moc"
