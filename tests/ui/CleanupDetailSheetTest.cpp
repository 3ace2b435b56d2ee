#include "ui/components/CleanupDetailSheet.h"

#include "engine/Localization.h"
#include "support/StoreFixtures.h"
#include "ui/components/CleanupDetailCategoryHeader.h"
#include "ui/components/CleanupTargetRow.h"
#include "ui/components/FileCandidateButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {
using fixtures::item;
using fixtures::target;

// The store's list as the sheet sees it, with every write counted.
struct ListBinding
{
    std::vector<CleanupItem> items;
    int writes = 0;

    Binding<std::vector<CleanupItem>> binding()
    {
        return {[this] { return items; },
                [this](const std::vector<CleanupItem>& value) {
                    ++writes;
                    items = value;
                }};
    }
};

// Three junk items (one preview-only), one privacy item, one junk item without paths.
std::vector<CleanupItem> mixedItems()
{
    return {item(CleanerModule::systemJunk, QStringLiteral("Caches"),
                 {target("a", 100), target("b", 200, false)}),
            item(CleanerModule::privacy, QStringLiteral("History"), {target("h", 50)}),
            item(CleanerModule::systemJunk, QStringLiteral("Photos"), {target("p", 9000)}, false, true,
                 CleanupRisk::previewOnly),
            item(CleanerModule::systemJunk, QStringLiteral("Logs"),
                 {target("l1", 10, false), target("l2", 20, false)}, true, false),
            item(CleanerModule::systemJunk, QStringLiteral("Empty"), {}, true, true)};
}

// Everything of the list except the selection flags.
QString withoutFlags(std::vector<CleanupItem> items)
{
    QStringList parts;
    for (CleanupItem& i : items) {
        parts << i.id.toString() << i.title << QString::number(i.bytes) << QString::number(i.isCleanable);
        for (const CleanupTarget& t : i.targets)
            parts << t.id.toString() << t.name << QString::number(t.bytes);
    }
    return parts.join(u'|');
}

QString text(const QWidget& parent, const char* name)
{
    return parent.findChild<QLabel*>(QString::fromLatin1(name))->text();
}
} // namespace

class CleanupDetailSheetTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { L::setCurrent(AppLanguage::chinese); }

    void showsThePageModulesItemsInListOrder()
    {
        ListBinding list{mixedItems()};
        CleanupDetailSheet junk(list.binding(), CleanerModule::systemJunk, {});
        QCOMPARE(junk.itemIndices(), (std::vector<int>{0, 2, 3, 4}));
        CleanupDetailSheet all(list.binding(), CleanerModule::smartScan, {});
        QCOMPARE(all.itemIndices(), (std::vector<int>{0, 1, 2, 3, 4}));
        QStringList titles;
        for (auto* header : all.findChildren<CleanupDetailCategoryHeader*>())
            titles << text(*header, "title");
        QCOMPARE(titles, (QStringList{"Caches", "History", "Photos", "Logs", "Empty"}));
    }

    void theFirstThreeCategoriesStartOpen_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expanded");
        QTest::newRow("five") << 5 << 3;
        QTest::newRow("two") << 2 << 2;
        QTest::newRow("none") << 0 << 0;
    }
    void theFirstThreeCategoriesStartOpen()
    {
        QFETCH(int, count);
        QFETCH(int, expanded);
        ListBinding list;
        for (int n = 0; n < count; ++n)
            list.items.push_back(item(CleanerModule::trash, QString::number(n), {target("t", 1)}));
        CleanupDetailSheet sheet(list.binding(), CleanerModule::trash, {});
        QVERIFY(sheet.expandedItems().isEmpty());
        sheet.show();
        QCOMPARE(sheet.expandedItems().size(), expanded);
        for (int n = 0; n < count; ++n)
            QCOMPARE(sheet.isExpanded(list.items[size_t(n)].id), n < 3);
        QCOMPARE(sheet.findChildren<CleanupTargetRow*>().size(), expanded);
        QCOMPARE(list.writes, 0);
    }

    void eachPresentationStartsFromTheFirstThree()
    {
        ListBinding list{mixedItems()};
        CleanupDetailSheet sheet(list.binding(), CleanerModule::smartScan, {});
        sheet.show();
        sheet.setExpanded(list.items[0].id, false);
        sheet.setExpanded(list.items[4].id, true);
        sheet.hide();
        sheet.show();
        QCOMPARE(sheet.expandedItems(), (QSet<QUuid>{list.items[0].id, list.items[1].id, list.items[2].id}));
    }

    void largestItemsOnlyWhenThereAreAny()
    {
        ListBinding list{mixedItems()};
        CleanupDetailSheet without(list.binding(), CleanerModule::smartScan, {});
        QVERIFY(!without.findChild<QLabel*>(QStringLiteral("largestItemsHeader")));
        QVERIFY(without.findChildren<FileCandidateButton*>().isEmpty());

        std::vector<FileCandidate> candidates;
        for (int n = 0; n < 8; ++n)
            candidates.push_back({QUuid::createUuid(), QString::number(n), "~", "1 KB", "", "doc", "/tmp/x"});
        CleanupDetailSheet with(list.binding(), CleanerModule::smartScan, candidates);
        QCOMPARE(text(with, "largestItemsHeader"), QStringLiteral("最大项目"));
        QCOMPARE(with.findChildren<FileCandidateButton*>().size(), 8);
    }

    void selectAllAndNoneTouchOnlyCleanableShownItems()
    {
        ListBinding list{mixedItems()};
        const QString before = withoutFlags(list.items);
        CleanupDetailSheet sheet(list.binding(), CleanerModule::systemJunk, {});
        sheet.show();
        QCOMPARE(text(sheet, "sheetSubtitle"),
                 QStringLiteral("已选择 1 个路径，预计释放 %1").arg(formattedBytes(100)));

        QTest::mouseClick(sheet.findChild<QPushButton*>(QStringLiteral("deselectAllButton")), Qt::LeftButton);
        QCOMPARE(text(sheet, "sheetSubtitle"),
                 QStringLiteral("已选择 0 个路径，预计释放 %1").arg(formattedBytes(0)));
        for (size_t i : {size_t(0), size_t(3), size_t(4)}) {
            QVERIFY(!list.items[i].isSelected);
            for (const auto& t : list.items[i].targets)
                QVERIFY(!t.isSelected);
        }
        QVERIFY(list.items[1].isSelected); // another module's item
        QVERIFY(list.items[2].isSelected); // preview only: keeps its flags
        QVERIFY(list.items[2].targets[0].isSelected);

        QTest::mouseClick(sheet.findChild<QPushButton*>(QStringLiteral("selectAllButton")), Qt::LeftButton);
        for (size_t i : {size_t(0), size_t(3), size_t(4)}) {
            QVERIFY(list.items[i].isSelected);
            for (const auto& t : list.items[i].targets)
                QVERIFY(t.isSelected);
        }
        // Caches a+b and Logs l1+l2; the preview-only item is never counted.
        QCOMPARE(sheet.selectedPathCount(), 4);
        QCOMPARE(sheet.selectedPathBytes(), 330);
        QCOMPARE(text(sheet, "sheetSubtitle"),
                 QStringLiteral("已选择 4 个路径，预计释放 %1").arg(formattedBytes(330)));
        QCOMPARE(withoutFlags(list.items), before);

        L::setCurrent(AppLanguage::english);
        CleanupDetailSheet english(list.binding(), CleanerModule::systemJunk, {});
        QCOMPARE(text(english, "sheetSubtitle"),
                 QStringLiteral("4 paths selected, estimated %1 freed").arg(formattedBytes(330)));
    }

    void headerFigures()
    {
        ListBinding list{mixedItems()};
        // Selected, but none of its paths ticked.
        list.items.push_back(
            item(CleanerModule::systemJunk, QStringLiteral("Stale"), {target("s", 70, false)}));
        CleanupDetailSheet sheet(list.binding(), CleanerModule::systemJunk, {});
        const auto all = sheet.findChildren<CleanupDetailCategoryHeader*>();
        QCOMPARE(all.size(), 5);
        const auto figures = [&](int n) {
            return QStringList{text(*all[n], "size"), text(*all[n], "paths"),
                               QString::number(all[n]->findChild<QCheckBox*>()->isChecked()),
                               QString::number(all[n]->findChild<QCheckBox*>()->isEnabled())};
        };
        QCOMPARE(figures(0), (QStringList{formattedBytes(100), "1/2 个路径", "1", "1"}));
        QCOMPARE(figures(1), (QStringList{formattedBytes(9000), "0/1 个路径", "1", "0"})); // preview only
        QCOMPARE(figures(2), (QStringList{formattedBytes(30), "0/2 个路径", "0", "1"}));
        QCOMPARE(figures(3), (QStringList{formattedBytes(0), "0/0 个路径", "0", "1"}));
        QCOMPARE(figures(4), (QStringList{formattedBytes(70), "0/1 个路径", "0", "1"}));
        QCOMPARE(sheet.selectedPathCount(), 1);
    }

    void headerCheckboxSelectsTheItemWithAllItsPaths()
    {
        ListBinding list{mixedItems()};
        CleanupDetailSheet sheet(list.binding(), CleanerModule::systemJunk, {});
        sheet.show();
        auto* logs = sheet.findChildren<CleanupDetailCategoryHeader*>()[2];
        QTest::mouseClick(logs->findChild<QCheckBox*>(), Qt::LeftButton);
        QVERIFY(list.items[3].isSelected);
        QVERIFY(list.items[3].targets[0].isSelected && list.items[3].targets[1].isSelected);
        QCOMPARE(text(*logs, "paths"), QStringLiteral("2/2 个路径"));
        QVERIFY(logs->findChild<QCheckBox*>()->isChecked());
        QCOMPARE(sheet.selectedPathCount(), 3);
    }

    void pathCheckboxesKeepTheItemInStep()
    {
        ListBinding list{mixedItems()};
        CleanupDetailSheet sheet(list.binding(), CleanerModule::systemJunk, {});
        sheet.show();
        const auto rowsOf = [&](int category) {
            return sheet.findChildren<QWidget*>(QStringLiteral("category"))[category]
                ->findChildren<CleanupTargetRow*>();
        };
        // Caches: clearing its last ticked path clears the item, and its size falls back to the total.
        QTest::mouseClick(rowsOf(0)[0]->findChild<QCheckBox*>(), Qt::LeftButton);
        QVERIFY(!list.items[0].isSelected);
        auto* caches = sheet.findChildren<CleanupDetailCategoryHeader*>()[0];
        QVERIFY(!caches->findChild<QCheckBox*>()->isChecked());
        QCOMPARE(text(*caches, "size"), formattedBytes(300));
        QCOMPARE(text(*caches, "paths"), QStringLiteral("0/2 个路径"));

        // Logs (cleared): ticking one path selects the item and counts only that path.
        QTest::mouseClick(rowsOf(2)[1]->findChild<QCheckBox*>(), Qt::LeftButton);
        QVERIFY(list.items[3].isSelected);
        QVERIFY(!list.items[3].targets[0].isSelected);
        QVERIFY(list.items[3].targets[1].isSelected);
        QCOMPARE(sheet.selectedPathCount(), 1);
        QCOMPARE(text(sheet, "sheetSubtitle"),
                 QStringLiteral("已选择 1 个路径，预计释放 %1").arg(formattedBytes(20)));

        // The preview-only item's paths cannot be changed.
        QVERIFY(!rowsOf(1)[0]->findChild<QCheckBox*>()->isEnabled());
    }

    void collapsingAndExpandingCategories()
    {
        ListBinding list{mixedItems()};
        CleanupDetailSheet sheet(list.binding(), CleanerModule::systemJunk, {});
        sheet.show();
        const QUuid logs = list.items[3].id;
        QVERIFY(sheet.isExpanded(logs));
        auto* header = sheet.findChildren<CleanupDetailCategoryHeader*>()[2];
        QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(header->width() / 2, header->height() / 2));
        QVERIFY(!sheet.isExpanded(logs));
        QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(header->width() / 2, header->height() / 2));
        QVERIFY(sheet.isExpanded(logs));
        // A preview-only category opens too; one without paths opens to nothing.
        sheet.setExpanded(list.items[4].id, true);
        QCOMPARE(sheet.findChildren<QWidget*>(QStringLiteral("category"))[3]
                     ->findChildren<CleanupTargetRow*>()
                     .size(),
                 0);
        QCOMPARE(list.writes, 0);
    }

    void aNewListFromTheStoreIsShownAndWrittenByIdentity()
    {
        ListBinding list{mixedItems()};
        CleanupDetailSheet sheet(list.binding(), CleanerModule::systemJunk, {});
        sheet.show();
        // A rescan replaced the list: the first junk item is gone, a new one is first.
        list.items.erase(list.items.begin());
        list.items.insert(list.items.begin(), item(CleanerModule::systemJunk, QStringLiteral("Downloads"),
                                                   {target("d", 5, false)}, true, false));
        sheet.refresh();
        auto headersNow = sheet.findChildren<CleanupDetailCategoryHeader*>();
        QStringList titles;
        for (auto* header : headersNow)
            if (header->parentWidget() && header->parentWidget()->isVisibleTo(&sheet))
                titles << text(*header, "title");
        QCOMPARE(titles, (QStringList{"Downloads", "Photos", "Logs", "Empty"}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        auto* first = sheet.findChildren<CleanupDetailCategoryHeader*>()[0];
        QTest::mouseClick(first->findChild<QCheckBox*>(), Qt::LeftButton);
        QVERIFY(list.items[0].isSelected && list.items[0].targets[0].isSelected);
        QVERIFY(!list.items[3].isSelected); // Logs untouched
    }

    void returnCloses()
    {
        ListBinding list{mixedItems()};
        CleanupDetailSheet sheet(list.binding(), CleanerModule::systemJunk, {});
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QTest::keyClick(&sheet, Qt::Key_Return);
        QVERIFY(!sheet.isVisible());
        QCOMPARE(list.writes, 0);
    }
};

QTEST_MAIN(CleanupDetailSheetTest)
#include "CleanupDetailSheetTest.moc"
