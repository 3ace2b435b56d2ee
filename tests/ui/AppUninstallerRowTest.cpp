/*
 * Tests the uninstaller's card for one application: its texts, its checkboxes, the list of
 * leftovers that unfolds and the reveal buttons. Each test puts one made-up item into a real store
 * through a scan on the fake engine, builds the card on it and acts with simulated clicks or keys.
 * A tick goes from the card to the store, whose signal makes the fixture hand the changed item
 * back to the card, so the tests can check both ends. The interface language is global and is set
 * anew before every test.
 */
#include "ui/components/AppUninstallerRow.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "support/RowFixtures.h"
#include "support/StoreFixtures.h"
#include "ui/components/AppInfoPill.h"
#include "ui/components/AppLeftoversDelegate.h"
#include "ui/components/AppLeftoversModel.h"
#include "ui/components/CheckRowsView.h"
#include "ui/components/ElidedLabel.h"
#include "ui/components/IconTile.h"
#include "ui/components/PlainIconButton.h"
#include "ui/components/SymbolLabel.h"
#include "ui/components/Theme.h"
#include "ui/components/Workspace.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using Flags = std::vector<bool>;

namespace {
QString labelText(const QWidget& row, const char* name)
{
    // A missing label yields a text that no test expects, so the comparison fails with a readable
    // message instead of a crash.
    auto* label = row.findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<missing>");
}
QString lineText(const QWidget& row, const char* name)
{
    // Unlike labelText, this needs the line to exist: the result of the search is used without a
    // check.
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

// A bundle and its leftovers: the bundle first.
CleanupItem application(const std::vector<bool>& flags, bool running = false, bool withInfo = true)
{
    CleanupItem item = fixtures::itemWithTargets(true, flags, !running);
    item.module = CleanerModule::appUninstaller;
    item.title = QStringLiteral("Editor");
    item.description = QStringLiteral("about Editor");
    // Target 0 stands for the bundle. An empty list has none to edit, so the step is skipped.
    if (!item.targets.empty())
        item.targets = withEditedRecord(
            item.targets, 0, [](CleanupTarget& bundle) { bundle.url = "/Applications/Editor.app"; });
    // The figures are the bundle's bytes, the leftovers' bytes and the leftover count. They differ
    // on purpose from what the targets add up to, so a test can tell which source a label reads.
    if (withInfo)
        item.appInfo = AppCleanupInfo{QStringLiteral("org.example.editor"),
                                      QStringLiteral("/Applications/Editor.app"),
                                      5'000'000,
                                      7'000,
                                      9,
                                      running};
    return item;
}

// A store whose last uninstaller scan found one application, and its card, which follows the store's
// changes as the uninstaller's list does.
struct Card
{
    explicit Card(const CleanupItem& value, QWidget* parent = nullptr)
    {
        // The scan must come first: item() takes the front of the store's list, which has to hold
        // an item before the row is built on it.
        load(value);
        row = new AppUninstallerRow(store(), item(), parent);
        // With a parent, the parent deletes the row, so owned stays empty; without one, owned
        // does. Holding it in both cases would delete it twice.
        owned.reset(parent ? nullptr : row);
        const auto follow = [this] {
            if (follows)
                row->setItem(item());
        };
        // The row is the context object of both connections, so they end with it and the lambda is
        // not called for a row that is gone.
        QObject::connect(&store(), &CleanerStore::resultsChanged, row, follow);
        QObject::connect(&store(), &CleanerStore::selectionChanged, row, follow);
    }
    void load(const CleanupItem& value)
    {
        // The item is captured by value, because the engine's function stays in place after load()
        // returns. The snapshot holds nothing but this item.
        rig.fake.onScan = [value](CleanerModule, const StoreEngine::Progress&) {
            ScanSnapshot snapshot{};
            snapshot.cleanupItems = {value};
            return snapshot;
        };
        rig.scanNow(CleanerModule::appUninstaller);
    }
    CleanerStore& store() { return *rig.store; }
    // Reads the store anew at each call, so the result shows the latest tick. Copy it to keep an
    // earlier state.
    const CleanupItem& item() { return store().cleanupItems().front(); }
    QModelIndex leftover(int n) const { return row->leftovers()->index(n); }
    // Clicks a painted leftover row's checkbox or its reveal button.
    void click(int n, bool reveal = false) const
    {
        CheckRowsView* list = row->leftoverList();
        // A row outside the visible part has no place in the viewport to click, so it is scrolled
        // into view before its rectangle is asked for.
        list->scrollTo(leftover(n));
        const QRect line = list->visualRect(leftover(n));
        const QRect part =
            reveal ? row->leftoverDelegate()->revealRect(line) : row->leftoverDelegate()->checkBoxRect(line);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(part.x() + 6, part.center().y()));
    }
    // The flags come from the store, not from what the list paints.
    Flags flags() { return fixtures::targetFlags(item()); }
    void showExpanded()
    {
        // The row is expanded before it is sized, so that the height hint counts the list. A
        // failed QVERIFY here returns from this helper only; the calling test records the failure
        // and runs on.
        row->setExpanded(true);
        row->resize(760, row->sizeHint().height());
        row->show();
        QVERIFY(QTest::qWaitForWindowExposed(row));
    }

    // Declared before owned, so it is destroyed after it: a row without a parent goes before the
    // store it refers to.
    StoreRig rig;
    AppUninstallerRow* row;
    std::unique_ptr<AppUninstallerRow> owned;
    // Set to false to leave the row on its old record while the store moves on.
    bool follows = true;
};
} // namespace

class AppUninstallerRowTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { L::setCurrent(AppLanguage::chinese); }
    void cleanupTestCase() { L::setCurrent(AppLanguage::chinese); }

    // In a list that sizes rows by their hint: a name that fits stays whole on one line; a long one wraps
    // and the row grows to hold its lines above the bundle line.
    void nameLayoutAtAWidth_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("short") << QStringLiteral("Slack") << 700 << false;
        // The name offers places to break, at the hyphen and at the space, but fits the width and
        // so must stay on one line.
        QTest::newRow("hyphen") << QStringLiteral("raw-photo Studio") << 900 << false;
        QTest::newRow("long") << QStringLiteral("An application with a name far too long for one line") << 460
                              << true;
    }
    void nameLayoutAtAWidth()
    {
        // Qt Test calls the function with the _data suffix first, then runs this one once for each
        // row of its table.
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(bool, wraps);
        CleanupItem value = application({true, true});
        value.title = name;
        QWidget list;
        auto* layout = new QVBoxLayout(&list);
        layout->setContentsMargins(0, 0, 0, 0);
        Card card(value, &list);
        AppUninstallerRow* row = card.row;
        layout->addWidget(row);
        layout->addStretch(1);
        list.resize(width, 500);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Gives the row the height it asks for, as a list would. The posted events are then sent
        // so that the layout has settled before any geometry is read.
        row->setFixedHeight(row->sizeHint().height());
        QCoreApplication::sendPostedEvents();
        auto* title = row->findChild<ElidedLabel*>(QStringLiteral("title"));
        auto* bundle = row->findChild<ElidedLabel*>(QStringLiteral("bundleLine"));
        const ElidedLabel::Fitting fitting = title->fitting();
        QCOMPARE(fitting.lines.size() > 1, wraps);
        QVERIFY(!fitting.isCut);
        // The label must be at least as tall as its text needs at its actual width, or a wrapped
        // line would be clipped.
        QVERIFY(title->height() >= title->heightForWidth(title->width()));
        // Both edges are mapped into the row's coordinates, since the two labels need not share a
        // parent. The title's bottom may touch the bundle line's top but not pass it.
        QVERIFY(title->mapTo(row, QPoint(0, title->height())).y() <= bundle->mapTo(row, QPoint()).y());
    }

    void itemWithoutAppInfo_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("targets");
        QTest::addColumn<QString>("bundleLine");
        QTest::addColumn<QString>("leftovers");
        QTest::addColumn<QString>("status");
        // Without scan figures the leftovers are counted from the targets less the bundle: 3
        // targets give 2, and 1 gives 0. No targets must also give 0, not -1.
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
        Card card(application(Flags(size_t(targets), true), false, false));
        const AppUninstallerRow& row = *card.row;
        // A child of a hidden window reports itself as not visible, so without this the check on
        // the running tag would pass whatever its state.
        card.row->show();
        QVERIFY(!row.findChild<QWidget*>(QStringLiteral("runningTag"))->isVisible());
        QCOMPARE(lineText(row, "bundleLine"), bundleLine);
        // With no application path to show, the line falls back on the item's description.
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
        // Only the identifier goes; the path and the figures stay, so the bundle line alone falls
        // back to its substitute text.
        value.appInfo->bundleIdentifier.reset();
        Card card(value);
        const AppUninstallerRow& row = *card.row;
        QCOMPARE(lineText(row, "bundleLine"), QStringLiteral("未读取到 Bundle ID"));
        QCOMPARE(lineText(row, "pathLine"), QStringLiteral("/Applications/Editor.app"));
        // The count is the scan's, whatever the number of targets.
        QCOMPARE(labelText(row, "leftoverCount"), QStringLiteral("9 个残留"));
        QCOMPARE(pill(row, "appBundlePill")->value(), formattedBytes(5'000'000));
        QCOMPARE(pill(row, "leftoversPill")->value(), formattedBytes(7'000));
        // This label shows the item's own bytes, 1000 for each of its two targets, and not the
        // 5'000'000 and 7'000 that the pills take from the application's figures.
        QCOMPARE(labelText(row, "size"), formattedBytes(2000));
    }

    void runningApplication_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("chinese") << false;
        QTest::newRow("english") << true;
    }

    // Not cleanable while it runs: no checkbox ticks, every reveal button still works.
    void runningApplication()
    {
        QFETCH(bool, english);
        L::setCurrent(english ? AppLanguage::english : AppLanguage::chinese);
        RecordedWorkspace workspace;
        Card card(application({true, true}, true));
        card.showExpanded();
        const AppUninstallerRow& row = *card.row;
        auto* tag = row.findChild<QWidget*>(QStringLiteral("runningTag"));
        QVERIFY(tag->isVisible());
        QCOMPARE(tag->findChild<SymbolLabel*>()->text(),
                 english ? QStringLiteral("Running") : QStringLiteral("运行中"));
        QCOMPARE(pill(row, "statusPill")->value(),
                 english ? QStringLiteral("Quit first") : QStringLiteral("请先退出"));
        QCOMPARE(pill(row, "statusPill")->color(), Theme::color(Tint::orange));
        QVERIFY(!mainCheckBox(row)->isEnabled());

        QCOMPARE(row.leftovers()->rowCount(), 2);
        // Created after the card is shown, so that it counts only what the clicks below cause.
        QSignalSpy writes(&card.store(), &CleanerStore::selectionChanged);
        for (int n = 0; n < 2; ++n) {
            QVERIFY(!(card.leftover(n).flags() & Qt::ItemIsUserCheckable));
            card.click(n);
        }
        QTest::mouseClick(mainCheckBox(row), Qt::LeftButton);
        QCOMPARE(writes.size(), 0);
        QCOMPARE(card.flags(), Flags({true, true}));

        QTest::mouseClick(button(row, "revealButton"), Qt::LeftButton);
        card.click(1, true);
        // Exactly two openings, one for each reveal button pressed: the clicks on the disabled
        // checkboxes must not open anything either.
        QCOMPARE(workspace.opened.size(), size_t(2));
        // Reveal opens the folder that contains the target, so /Applications/Editor.app gives
        // /Applications.
        QCOMPARE(workspace.opened.front(), Workspace::fileUrl("/Applications"));
        QCOMPARE(workspace.opened.back(), Workspace::fileUrl(card.item().targets[1].url.parent_path()));
    }

    // A bundle for which the desktop knows only its folder picture shows the dashed application symbol.
    void bundleWithoutAnIconOfItsOwn()
    {
        QTemporaryDir folder;
        const std::filesystem::path bundle =
            QFile::encodeName(folder.filePath("Big Editor.app")).toStdString();
        // The bundle has to exist on disk for this case, but it holds only an empty Contents
        // folder and so brings no picture.
        std::filesystem::create_directories(bundle / "Contents");
        CleanupItem value = application({true});
        value.targets =
            withEditedRecord(value.targets, 0, [&bundle](CleanupTarget& made) { made.url = bundle; });
        Card card(value);
        auto* icon = card.row->findChild<IconTile*>(QStringLiteral("appIcon"));
        QVERIFY(!icon->showsPicture());
        QCOMPARE(icon->symbol(), QStringLiteral("app.dashed"));
    }

    void itemWithoutTargets()
    {
        RecordedWorkspace workspace;
        Card card(application({}, false, false));
        const AppUninstallerRow& row = *card.row;
        card.row->show();
        auto* icon = row.findChild<IconTile*>(QStringLiteral("appIcon"));
        QCOMPARE(icon->symbol(), QStringLiteral("app.dashed"));
        QCOMPARE(icon->glyphColor(), Theme::color(Tint::orange));
        QVERIFY(!mainCheckBox(row)->isChecked());
        // With no target there is no folder to reveal, so the click must pass without effect.
        QTest::mouseClick(button(row, "revealButton"), Qt::LeftButton);
        QVERIFY(workspace.opened.empty());

        // The row can still be opened when it has nothing to list: the divider appears and the
        // empty list stays hidden.
        QTest::mouseClick(button(row, "expandButton"), Qt::LeftButton);
        QVERIFY(row.isExpanded());
        QVERIFY(row.findChild<QFrame*>(QStringLiteral("divider"))->isVisible());
        QVERIFY(!row.leftoverList()->isVisible());
    }

    void expandingListsEveryTargetAndKeepsTheFlags()
    {
        Card card(application({true, false, true}));
        const AppUninstallerRow& row = *card.row;
        card.row->resize(760, card.row->sizeHint().height());
        card.row->show();
        auto* expand = button(row, "expandButton");
        QCOMPARE(expand->symbol(), QStringLiteral("chevron.down"));
        QCOMPARE(expand->toolTip(), QStringLiteral("查看残留文件"));
        QVERIFY(!row.findChild<QFrame*>(QStringLiteral("divider"))->isVisible());
        QVERIFY(!row.leftoverList()->isVisible());

        QTest::mouseClick(expand, Qt::LeftButton);
        QVERIFY(row.isExpanded());
        QCOMPARE(expand->symbol(), QStringLiteral("chevron.up"));
        // The symbol turns with the state, while the tooltip is the same whether the row is open
        // or closed.
        QCOMPARE(expand->toolTip(), QStringLiteral("查看残留文件"));
        QVERIFY(row.leftoverList()->isVisible());
        QCOMPARE(row.leftovers()->rowCount(), 3);
        // The bundle is listed as row 0 along with its leftovers, so row numbers in the list equal
        // target numbers.
        QCOMPARE(card.leftover(0).data().toString(), QStringLiteral("t0"));
        card.click(1);
        QCOMPARE(card.flags(), Flags({true, true, true}));

        QTest::mouseClick(expand, Qt::LeftButton);
        QVERIFY(!row.isExpanded());
        QVERIFY(!row.leftoverList()->isVisible());
        // Opening a second time must not add the rows again, and the tick made before closing must
        // still show.
        QTest::mouseClick(expand, Qt::LeftButton);
        QCOMPARE(row.leftovers()->rowCount(), 3);
        for (int n = 0; n < 3; ++n)
            QCOMPARE(card.leftover(n).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    }

    // A few leftovers show whole; a long list stops growing and scrolls within, so the page stays short.
    void theListsHeight_data()
    {
        QTest::addColumn<int>("targets");
        QTest::newRow("three") << 3;
        // The limit itself is tested because it is the last length that shows whole and has no
        // scroll range.
        QTest::newRow("as many as the list shows") << AppUninstallerRow::shownLeftovers;
        QTest::newRow("five thousand") << 5000;
    }
    void theListsHeight()
    {
        QFETCH(int, targets);
        Card card(application(Flags(size_t(targets), true)));
        card.showExpanded();
        CheckRowsView* list = card.row->leftoverList();
        const int rowHeight = card.row->leftoverDelegate()->rowHeight();
        const int shown = std::min(targets, AppUninstallerRow::shownLeftovers);
        // Three targets make a list of three row heights; 5000 make one of shownLeftovers row
        // heights.
        QCOMPARE(list->height(), shown * rowHeight);
        QCOMPARE(list->verticalScrollBar()->maximum() > 0, targets > AppUninstallerRow::shownLeftovers);
        QVERIFY(card.row->height() < 1000);
    }

    // A rescan's item (new identifiers, same application) keeps the row open and lists the new targets.
    void expandedStateOutlivesANewItem()
    {
        Card card(application({true, true}));
        // The tester watches the model from here on and fails the test if its signals, indexes or
        // row counts contradict each other while the item is replaced.
        QAbstractItemModelTester tester(card.row->leftovers(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        card.showExpanded();
        // The scan's results signal reaches the card through the fixture, so no explicit setItem
        // is needed.
        card.load(application({true, false, true}));
        QVERIFY(card.row->isExpanded());
        QCOMPARE(card.row->leftovers()->rowCount(), 3);
        QCOMPARE(card.leftover(1).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(button(*card.row, "expandButton")->symbol(), QStringLiteral("chevron.up"));
    }

    // Unticking every target clears the item's flag; ticking any one sets it again.
    void targetChangesKeepTheItemFlagInStep()
    {
        Card card(application({true, true}));
        QAbstractItemModelTester tester(card.row->leftovers(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        card.showExpanded();
        const AppUninstallerRow& row = *card.row;
        QVERIFY(mainCheckBox(row)->isChecked());

        // The flags go from true, true to false, true. One ticked target is enough to keep the
        // item selected; the next click clears the last one and with it the item.
        card.click(0);
        QVERIFY(card.item().isSelected);
        card.click(1);
        QVERIFY(!card.item().isSelected);
        QVERIFY(!mainCheckBox(row)->isChecked());
        QCOMPARE(row.fillOpacity(), 0.38);
        QCOMPARE(row.outline(), Theme::blLine());

        // Ticking one target selects the item again but must not bring back the other, so the
        // flags end as false, true.
        card.click(1);
        QVERIFY(card.item().isSelected);
        QCOMPARE(card.flags(), Flags({false, true}));
        QVERIFY(mainCheckBox(row)->isChecked());
        QCOMPARE(row.fillOpacity(), 0.66);
        QCOMPARE(row.outline(), Theme::withAlpha(Theme::color(Tint::orange), 0.3));
        // Only the ticked target counts, 1000 bytes of the item's 2000.
        QCOMPARE(card.store().selectedBytes(CleanerModule::appUninstaller), int64_t(1000));

        // Space ticks the row that has the list's focus.
        card.row->leftoverList()->setFocus();
        // The key acts on the current row, so the row must be made current as well as the list
        // focused.
        card.row->leftoverList()->setCurrentIndex(card.leftover(0));
        QTest::keyClick(card.row->leftoverList(), Qt::Key_Space);
        QCOMPARE(card.flags(), Flags({true, true}));
    }

    // A leftover's tick changes its flag and nothing else: its figures, its neighbours and the item's
    // own fields stay as the scan found them.
    void aTickWritesOnlyThatTargetsFlag()
    {
        Card card(application({true, true, true}));
        card.showExpanded();
        // A copy is needed: item() returns a reference, which would show the state after the tick.
        const CleanupItem before = card.item();
        card.click(1);
        const CleanupItem& after = card.item();
        QCOMPARE(after.targets.size(), before.targets.size());
        for (size_t n = 0; n < before.targets.size(); ++n) {
            const CleanupTarget& was = before.targets[n];
            const CleanupTarget& is = after.targets[n];
            QCOMPARE(after.targets.isSelected(n), n != 1);
            QCOMPARE(is.id, was.id);
            QCOMPARE(is.url, was.url);
            QCOMPARE(is.name, was.name);
            QCOMPARE(is.location, was.location);
            QCOMPARE(is.bytes, was.bytes);
            QCOMPARE(is.files, was.files);
            QCOMPARE(is.modified, was.modified);
            QCOMPARE(is.symbol, was.symbol);
        }
        QVERIFY(after.isSelected);
        // The item's bytes are the total of its targets, ticked or not; a tick moves only the
        // selected sum.
        QCOMPARE(after.bytes, before.bytes);
        QCOMPARE(after.files, before.files);
        QCOMPARE(card.leftover(1).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    }

    void mainCheckboxSelectsEveryTargetTheBundleIncluded()
    {
        CleanupItem value = application({false, true, false});
        // The item starts unselected although one target is ticked. The click must set all three
        // flags, where flipping each one would give true, false, true.
        value.isSelected = false;
        Card card(value);
        card.showExpanded();
        const AppUninstallerRow& row = *card.row;
        QTest::mouseClick(mainCheckBox(row), Qt::LeftButton);
        QVERIFY(card.item().isSelected);
        QCOMPARE(card.flags(), Flags({true, true, true}));
        for (int n = 0; n < 3; ++n)
            QCOMPARE(card.leftover(n).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QTest::mouseClick(mainCheckBox(row), Qt::LeftButton);
        QVERIFY(!card.item().isSelected);
        QCOMPARE(card.flags(), Flags({false, false, false}));
        for (int n = 0; n < 3; ++n)
            QCOMPARE(card.leftover(n).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    }

    // With thousands of leftovers a tick is one store write, and the list hears of the one row that
    // changed; the card's tick is one write too.
    void aTickIsOneStoreWrite()
    {
        Card card(application(Flags(5000, true)));
        QAbstractItemModelTester tester(card.row->leftovers(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        card.showExpanded();
        // Both spies start after the card is shown, so what building and expanding it announces is
        // not counted.
        QSignalSpy writes(&card.store(), &CleanerStore::selectionChanged);
        QSignalSpy announced(card.row->leftovers(), &QAbstractItemModel::dataChanged);
        card.click(4321);
        QCOMPARE(writes.size(), 1);
        QCOMPARE(announced.size(), 1);
        // The signal's first two arguments are the first and last changed index. Both being 4321
        // shows that the list was not told to refresh a wider range.
        QCOMPARE(announced.front().at(0).value<QModelIndex>().row(), 4321);
        QCOMPARE(announced.front().at(1).value<QModelIndex>().row(), 4321);
        QVERIFY(!card.item().targets.isSelected(4321));

        QTest::mouseClick(mainCheckBox(*card.row), Qt::LeftButton);
        // The count includes the leftover's tick above, so clearing the whole item added one
        // write, not one for each of the 5000 targets.
        QCOMPARE(writes.size(), 2);
        QVERIFY(!card.item().isSelected);
        QCOMPARE(card.leftover(0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    }

    // The store's list changed and the card has not been told yet: the rows read nothing of the new
    // list and a tick writes nothing; the next record shows the new targets.
    void targetsChangedUnderTheList()
    {
        Card card(application({true, true, true}));
        QAbstractItemModelTester tester(card.row->leftovers(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        card.showExpanded();
        // From here the store's changes no longer reach the card, which keeps the record with
        // three targets.
        card.follows = false;
        CleanupItem replaced = application({true, true});
        replaced.targets = withEditedRecord(replaced.targets, 1, [](CleanupTarget& made) {
            made = fixtures::target(QStringLiteral("replacement"), 10).record;
        });
        card.load(replaced);
        // The row count comes from the record the card was last given, so it stays 3 although the
        // store now holds two targets.
        QCOMPARE(card.row->leftovers()->rowCount(), 3);
        // Row 2 has no target in the new list; the model must answer with an empty value and not
        // read past the end.
        QVERIFY(!card.leftover(2).data().isValid());
        QSignalSpy writes(&card.store(), &CleanerStore::selectionChanged);
        // Row 1 exists in both lists but stands for a different target in each. Going by position
        // alone, the tick would land on the replacement.
        card.click(1);
        QCOMPARE(writes.size(), 0);

        card.row->setItem(card.item());
        QCOMPARE(card.row->leftovers()->rowCount(), 2);
        QCOMPARE(card.leftover(1).data().toString(), QStringLiteral("replacement"));
    }
};

// The test class is declared in this source file, so moc's output has to be included below it;
// without that the Q_OBJECT members would be undefined when linking.
QTEST_MAIN(AppUninstallerRowTest)
#include "AppUninstallerRowTest.moc"
