#include "ui/components/AppUninstallerRow.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "support/ItemOwner.h"
#include "support/RowFixtures.h"
#include "support/StoreFixtures.h"
#include "ui/components/AppInfoPill.h"
#include "ui/components/CleanupTargetRow.h"
#include "ui/components/ElidedLabel.h"
#include "ui/components/IconTile.h"
#include "ui/components/PlainIconButton.h"
#include "ui/components/SymbolLabel.h"
#include "ui/components/Theme.h"
#include "ui/components/Workspace.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using Flags = std::vector<bool>;

namespace {
QString labelText(const QWidget& row, const char* name)
{
    auto* label = row.findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<missing>");
}
QString lineText(const QWidget& row, const char* name)
{
    return row.findChild<ElidedLabel*>(QLatin1String(name))->text();
}
AppInfoPill* pill(const QWidget& row, const char* name)
{
    return row.findChild<AppInfoPill*>(QLatin1String(name));
}
QCheckBox* mainCheckBox(const QWidget& row)
{
    return row.findChild<QCheckBox*>(QStringLiteral("selectionCheckBox"));
}
PlainIconButton* button(const QWidget& row, const char* name)
{
    return row.findChild<PlainIconButton*>(QLatin1String(name));
}
std::vector<CleanupTargetRow*> targetRows(const QWidget& row)
{
    std::vector<CleanupTargetRow*> rows;
    for (auto* target : row.findChildren<CleanupTargetRow*>())
        if (!target->isHidden())
            rows.push_back(target);
    return rows;
}
QCheckBox* targetCheckBox(CleanupTargetRow* row)
{
    return row->findChild<QCheckBox*>(QStringLiteral("targetCheckBox"));
}

// A bundle and its leftovers: the bundle first.
CleanupItem application(const std::vector<bool>& flags, bool running = false, bool withInfo = true)
{
    CleanupItem item = fixtures::itemWithTargets(true, flags, !running);
    item.module = CleanerModule::appUninstaller;
    item.title = QStringLiteral("Editor");
    item.description = QStringLiteral("about Editor");
    if (!item.targets.empty())
        item.targets.front().url = "/Applications/Editor.app";
    if (withInfo)
        item.appInfo = AppCleanupInfo{QStringLiteral("org.example.editor"),
                                      QStringLiteral("/Applications/Editor.app"),
                                      5'000'000,
                                      7'000,
                                      9,
                                      running};
    return item;
}
} // namespace

class AppUninstallerRowTest : public QObject
{
    Q_OBJECT

private slots:
    // In a list that sizes rows by their hint: a name that fits stays whole on one line; a long one wraps
    // and the row grows to hold its lines above the bundle line.
    void nameLayoutAtAWidth_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("short") << QStringLiteral("Slack") << 700 << false;
        QTest::newRow("hyphen") << QStringLiteral("raw-photo Studio") << 900 << false;
        QTest::newRow("long") << QStringLiteral("An application with a name far too long for one line") << 460
                              << true;
    }
    void nameLayoutAtAWidth()
    {
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(bool, wraps);
        CleanupItem value = application({true, true});
        value.title = name;
        ItemOwner item(value);
        QWidget list;
        auto* layout = new QVBoxLayout(&list);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* row = new AppUninstallerRow(item.value, item.onSelect(), item.onSelectTarget(), &list);
        layout->addWidget(row);
        layout->addStretch(1);
        list.resize(width, 500);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        row->setFixedHeight(row->sizeHint().height());
        QCoreApplication::sendPostedEvents();
        auto* title = row->findChild<ElidedLabel*>(QStringLiteral("title"));
        auto* bundle = row->findChild<ElidedLabel*>(QStringLiteral("bundleLine"));
        const ElidedLabel::Fitting fitting = title->fitting();
        QCOMPARE(fitting.lines.size() > 1, wraps);
        QVERIFY(!fitting.isCut);
        QVERIFY(title->height() >= title->heightForWidth(title->width()));
        QVERIFY(title->mapTo(row, QPoint(0, title->height())).y() <= bundle->mapTo(row, QPoint()).y());
    }

    void init() { L::setCurrent(AppLanguage::chinese); }
    void cleanupTestCase() { L::setCurrent(AppLanguage::chinese); }

    void itemWithoutAppInfo_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("targets");
        QTest::addColumn<QString>("bundleLine");
        QTest::addColumn<QString>("leftovers");
        QTest::addColumn<QString>("status");
        QTest::newRow("chinese, three targets") << false << 3 << QStringLiteral("未读取到 Bundle ID")
                                                << QStringLiteral("2 个残留") << QStringLiteral("可卸载");
        QTest::newRow("english, no targets")
            << true << 0 << QStringLiteral("Bundle ID not found") << QStringLiteral("0 leftovers")
            << QStringLiteral("Uninstallable");
        QTest::newRow("english, only the bundle")
            << true << 1 << QStringLiteral("Bundle ID not found") << QStringLiteral("0 leftovers")
            << QStringLiteral("Uninstallable");
    }

    void itemWithoutAppInfo()
    {
        QFETCH(bool, english);
        QFETCH(int, targets);
        QFETCH(QString, bundleLine);
        QFETCH(QString, leftovers);
        QFETCH(QString, status);
        L::setCurrent(english ? AppLanguage::english : AppLanguage::chinese);
        ItemOwner item(application(Flags(size_t(targets), true), false, false));
        AppUninstallerRow row(item.value, item.onSelect(), item.onSelectTarget());
        item.follow(row);
        row.show();
        QVERIFY(!row.findChild<QWidget*>(QStringLiteral("runningTag"))->isVisible());
        QCOMPARE(lineText(row, "bundleLine"), bundleLine);
        QCOMPARE(lineText(row, "pathLine"), QStringLiteral("about Editor"));
        QCOMPARE(labelText(row, "leftoverCount"), leftovers);
        QCOMPARE(pill(row, "appBundlePill")->value(), QStringLiteral("--"));
        QCOMPARE(pill(row, "leftoversPill")->value(), QStringLiteral("--"));
        QCOMPARE(pill(row, "statusPill")->value(), status);
        QCOMPARE(pill(row, "statusPill")->color(), Theme::color(Tint::green));
        QCOMPARE(pill(row, "appBundlePill")->title(),
                 english ? QStringLiteral("App Bundle") : QStringLiteral("应用本体"));
        QCOMPARE(pill(row, "leftoversPill")->title(),
                 english ? QStringLiteral("Leftovers") : QStringLiteral("关联残留"));
        QCOMPARE(pill(row, "statusPill")->title(),
                 english ? QStringLiteral("Status") : QStringLiteral("状态"));
    }

    void appInfoWithoutIdentifierShowsTheRealPath()
    {
        CleanupItem value = application({true, true});
        value.appInfo->bundleIdentifier.reset();
        ItemOwner item(value);
        AppUninstallerRow row(item.value, item.onSelect(), item.onSelectTarget());
        item.follow(row);
        QCOMPARE(lineText(row, "bundleLine"), QStringLiteral("未读取到 Bundle ID"));
        QCOMPARE(lineText(row, "pathLine"), QStringLiteral("/Applications/Editor.app"));
        // The count is the scan's, whatever the number of targets.
        QCOMPARE(labelText(row, "leftoverCount"), QStringLiteral("9 个残留"));
        QCOMPARE(pill(row, "appBundlePill")->value(), formattedBytes(5'000'000));
        QCOMPARE(pill(row, "leftoversPill")->value(), formattedBytes(7'000));
        QCOMPARE(labelText(row, "size"), formattedBytes(2000));
    }

    void runningApplication_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("chinese") << false;
        QTest::newRow("english") << true;
    }

    // Not cleanable while it runs: every checkbox is disabled, every reveal button still works.
    void runningApplication()
    {
        QFETCH(bool, english);
        L::setCurrent(english ? AppLanguage::english : AppLanguage::chinese);
        RecordedWorkspace workspace;
        ItemOwner item(application({true, true}, true));
        AppUninstallerRow row(item.value, item.onSelect(), item.onSelectTarget());
        item.follow(row);
        row.setExpanded(true);
        row.show();
        auto* tag = row.findChild<QWidget*>(QStringLiteral("runningTag"));
        QVERIFY(tag->isVisible());
        QCOMPARE(tag->findChild<SymbolLabel*>()->text(),
                 english ? QStringLiteral("Running") : QStringLiteral("运行中"));
        QCOMPARE(pill(row, "statusPill")->value(),
                 english ? QStringLiteral("Quit first") : QStringLiteral("请先退出"));
        QCOMPARE(pill(row, "statusPill")->color(), Theme::color(Tint::orange));
        QVERIFY(!mainCheckBox(row)->isEnabled());

        const auto targets = targetRows(row);
        QCOMPARE(targets.size(), size_t(2));
        for (auto* target : targets) {
            QVERIFY(!targetCheckBox(target)->isEnabled());
            QTest::mouseClick(targetCheckBox(target), Qt::LeftButton);
        }
        QTest::mouseClick(mainCheckBox(row), Qt::LeftButton);
        QVERIFY(item.commands.empty());

        QTest::mouseClick(button(row, "revealButton"), Qt::LeftButton);
        QTest::mouseClick(button(*targets.back(), "revealButton"), Qt::LeftButton);
        QCOMPARE(workspace.opened.size(), size_t(2));
        QCOMPARE(workspace.opened.front(), Workspace::fileUrl("/Applications"));
    }

    // A bundle for which the desktop knows only its folder picture shows the dashed application symbol.
    void bundleWithoutAnIconOfItsOwn()
    {
        QTemporaryDir folder;
        const std::filesystem::path bundle =
            QFile::encodeName(folder.filePath("Big Editor.app")).toStdString();
        std::filesystem::create_directories(bundle / "Contents");
        CleanupItem value = application({true});
        value.targets.front().url = bundle;
        ItemOwner item(value);
        AppUninstallerRow row(item.value, item.onSelect(), item.onSelectTarget());
        auto* icon = row.findChild<IconTile*>(QStringLiteral("appIcon"));
        QVERIFY(!icon->showsPicture());
        QCOMPARE(icon->symbol(), QStringLiteral("app.dashed"));
    }

    void itemWithoutTargets()
    {
        RecordedWorkspace workspace;
        ItemOwner item(application({}, false, false));
        AppUninstallerRow row(item.value, item.onSelect(), item.onSelectTarget());
        item.follow(row);
        row.show();
        auto* icon = row.findChild<IconTile*>(QStringLiteral("appIcon"));
        QCOMPARE(icon->symbol(), QStringLiteral("app.dashed"));
        QCOMPARE(icon->glyphColor(), Theme::color(Tint::orange));
        QVERIFY(!mainCheckBox(row)->isChecked());
        QTest::mouseClick(button(row, "revealButton"), Qt::LeftButton);
        QVERIFY(workspace.opened.empty());

        QTest::mouseClick(button(row, "expandButton"), Qt::LeftButton);
        QVERIFY(row.isExpanded());
        QVERIFY(row.findChild<QFrame*>(QStringLiteral("divider"))->isVisible());
        QVERIFY(targetRows(row).empty());
    }

    void expandingListsEveryTargetAndKeepsTheFlags()
    {
        ItemOwner item(application({true, false, true}));
        AppUninstallerRow row(item.value, item.onSelect(), item.onSelectTarget());
        item.follow(row);
        row.show();
        auto* expand = button(row, "expandButton");
        QCOMPARE(expand->symbol(), QStringLiteral("chevron.down"));
        QCOMPARE(expand->toolTip(), QStringLiteral("查看残留文件"));
        QVERIFY(!row.findChild<QFrame*>(QStringLiteral("divider"))->isVisible());
        QVERIFY(targetRows(row).empty() ||
                !row.findChild<QWidget*>(QStringLiteral("targetList"))->isVisible());

        QTest::mouseClick(expand, Qt::LeftButton);
        QVERIFY(row.isExpanded());
        QCOMPARE(expand->symbol(), QStringLiteral("chevron.up"));
        QCOMPARE(expand->toolTip(), QStringLiteral("查看残留文件"));
        auto rows = targetRows(row);
        QCOMPARE(rows.size(), size_t(3));
        QCOMPARE(rows.front()->findChild<ElidedLabel*>(QStringLiteral("name"))->text(), QStringLiteral("t0"));
        QTest::mouseClick(targetCheckBox(rows[1]), Qt::LeftButton);
        QCOMPARE(fixtures::targetFlags(item.value), Flags({true, true, true}));

        QTest::mouseClick(expand, Qt::LeftButton);
        QVERIFY(!row.isExpanded());
        QVERIFY(!row.findChild<QWidget*>(QStringLiteral("targetList"))->isVisible());
        QTest::mouseClick(expand, Qt::LeftButton);
        rows = targetRows(row);
        QCOMPARE(rows.size(), size_t(3));
        for (auto* target : rows)
            QVERIFY(targetCheckBox(target)->isChecked());
    }

    // A rescan's item (new identifiers, same application) keeps the row open.
    void expandedStateOutlivesANewItem()
    {
        ItemOwner item(application({true, true}));
        AppUninstallerRow row(item.value, item.onSelect(), item.onSelectTarget());
        item.follow(row);
        row.show();
        QTest::mouseClick(button(row, "expandButton"), Qt::LeftButton);
        row.setItem(application({true, true}));
        QVERIFY(row.isExpanded());
        QCOMPARE(targetRows(row).size(), size_t(2));
        QCOMPARE(button(row, "expandButton")->symbol(), QStringLiteral("chevron.up"));
    }

    // Unticking every target clears the item's flag; ticking any one sets it again.
    void targetChangesKeepTheItemFlagInStep()
    {
        ItemOwner item(application({true, true}));
        AppUninstallerRow row(item.value, item.onSelect(), item.onSelectTarget());
        item.follow(row);
        row.setExpanded(true);
        row.show();
        const auto rows = targetRows(row);
        QVERIFY(mainCheckBox(row)->isChecked());

        QTest::mouseClick(targetCheckBox(rows[0]), Qt::LeftButton);
        QVERIFY(item.value.isSelected);
        QTest::mouseClick(targetCheckBox(rows[1]), Qt::LeftButton);
        QVERIFY(!item.value.isSelected);
        QVERIFY(!mainCheckBox(row)->isChecked());
        QCOMPARE(row.fillOpacity(), 0.38);
        QCOMPARE(row.outline(), Theme::blLine());

        QTest::mouseClick(targetCheckBox(rows[1]), Qt::LeftButton);
        QVERIFY(item.value.isSelected);
        QCOMPARE(fixtures::targetFlags(item.value), Flags({false, true}));
        QVERIFY(mainCheckBox(row)->isChecked());
        QCOMPARE(row.fillOpacity(), 0.66);
        QCOMPARE(row.outline(), Theme::withAlpha(Theme::color(Tint::orange), 0.3));
    }

    void mainCheckboxSelectsEveryTargetTheBundleIncluded()
    {
        ItemOwner item(application({false, true, false}));
        item.value.isSelected = false;
        AppUninstallerRow row(item.value, item.onSelect(), item.onSelectTarget());
        item.follow(row);
        row.setExpanded(true);
        row.show();
        QTest::mouseClick(mainCheckBox(row), Qt::LeftButton);
        QVERIFY(item.value.isSelected);
        QCOMPARE(fixtures::targetFlags(item.value), Flags({true, true, true}));
        for (auto* target : targetRows(row))
            QVERIFY(targetCheckBox(target)->isChecked());
        QTest::mouseClick(mainCheckBox(row), Qt::LeftButton);
        QVERIFY(!item.value.isSelected);
        QCOMPARE(fixtures::targetFlags(item.value), Flags({false, false, false}));
        for (auto* target : targetRows(row))
            QVERIFY(!targetCheckBox(target)->isChecked());
    }

    // The owner replaced the targets while the list is shown: a stale row's command names a target that is
    // gone and changes nothing, and the list follows the item when it is shown next.
    void targetsChangedUnderTheList()
    {
        ItemOwner item(application({true, true, true}));
        AppUninstallerRow row(item.value, item.onSelect(), item.onSelectTarget());
        item.follow(row);
        row.setExpanded(true);
        row.show();
        const auto rows = targetRows(row);
        QCOMPARE(rows.size(), size_t(3));

        item.value.targets.pop_back();
        item.value.targets[1] = fixtures::target(QStringLiteral("replacement"), 10, true);
        QTest::mouseClick(targetCheckBox(rows[2]), Qt::LeftButton);
        QTest::mouseClick(targetCheckBox(rows[1]), Qt::LeftButton);
        QCOMPARE(fixtures::targetFlags(item.value), Flags({true, true}));

        row.setItem(item.value);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto shown = targetRows(row);
        QCOMPARE(shown.size(), size_t(2));
        QCOMPARE(shown[1]->findChild<ElidedLabel*>(QStringLiteral("name"))->text(),
                 QStringLiteral("replacement"));
    }

    void targetWritesReachTheStore()
    {
        StoreRig rig;
        const CleanupItem value = application({true, true});
        rig.fake.onScan = [value](CleanerModule, const StoreEngine::Progress&) {
            ScanSnapshot snapshot{};
            snapshot.cleanupItems = {value};
            return snapshot;
        };
        rig.scanNow(CleanerModule::appUninstaller);
        CleanerStore& store = *rig.store;
        const Identifier id = store.cleanupItems().front().id;
        AppUninstallerRow row(
            store.cleanupItems().front(), [&](bool selected) { store.setItemSelected(id, selected); },
            [&](const Identifier& target, bool selected) { store.setTargetSelected(id, target, selected); });
        connect(&store, &CleanerStore::selectionChanged, &row,
                [&] { row.setItem(store.cleanupItems().front()); });
        row.setExpanded(true);
        row.show();
        auto rows = targetRows(row);
        QTest::mouseClick(targetCheckBox(rows[0]), Qt::LeftButton);
        QTest::mouseClick(targetCheckBox(rows[1]), Qt::LeftButton);
        QVERIFY(!rig.store->cleanupItems().front().isSelected);
        QCOMPARE(fixtures::targetFlags(rig.store->cleanupItems().front()), Flags({false, false}));
        QTest::mouseClick(targetCheckBox(rows[1]), Qt::LeftButton);
        QVERIFY(rig.store->cleanupItems().front().isSelected);
        QCOMPARE(fixtures::targetFlags(rig.store->cleanupItems().front()), Flags({false, true}));
        QCOMPARE(rig.store->selectedBytes(CleanerModule::appUninstaller), int64_t(1000));
    }
};

QTEST_MAIN(AppUninstallerRowTest)
#include "AppUninstallerRowTest.moc"
