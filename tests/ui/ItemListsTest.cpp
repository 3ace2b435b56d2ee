/*
 * Drives the list panels with items loaded through PanelRig and compares what their widgets show
 * with what the store holds. Data goes in by show(), which loads a whole result set as a smart
 * scan; the panels take it, along with the module and filter of the window state, through
 * panels.context. Rows are read back by itemRows(), which pairs each row widget with an index into
 * the store's item list, so a check on the screen and one through at() speak of the same item. The
 * interface language outlives a single test, so cleanup() sets it back.
 */
#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "support/LayoutOrder.h"
#include "support/PanelRig.h"
#include "support/RowFixtures.h"
#include "ui/components/FileCandidateButton.h"
#include "ui/components/Workspace.h"
#include "ui/main_window/AppUninstallerListPanel.h"
#include "ui/main_window/CleanupListPanel.h"
#include "ui/main_window/FileCandidatesPanel.h"
#include "ui/main_window/LargeFileBrowser.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/WindowState.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QtTest>
#include <memory>

using fixtures::item;
using fixtures::target;

// QFETCH carries the data columns through QVariant, which needs these enums known as metatypes.
// The macro has to stand outside any namespace, hence its place above the anonymous one.
Q_DECLARE_METATYPE(CleanupFilter)
Q_DECLARE_METATYPE(CleanerModule)

enum class ListKind { cleanupList, uninstallerList, largeFileBrowser };
Q_DECLARE_METATYPE(ListKind)

namespace {

// Every module's items as the results of a smart scan.
void show(PanelRig& panels, std::vector<CleanupItem> items, std::vector<FileCandidate> candidates = {})
{
    // Counted before the move, since the moved-from vector no longer tells how many items there
    // were.
    const size_t count = items.size();
    panels.load(CleanerModule::smartScan, std::move(items), std::move(candidates));
    // The tests address items by index, so a load that dropped or merged one would make their
    // later checks meaningless. A failure here returns from show() alone: it is recorded, and the
    // calling test runs on.
    QCOMPARE(panels.rig.store->cleanupItems().size(), count);
}

// The index is a position in the store's whole list, not in a filtered panel, and it is not
// range-checked. Looked up anew on each call, so a check after a click or a rescan reads the
// present list.
const CleanupItem& at(const PanelRig& panels, int index)
{
    return panels.rig.store->cleanupItems()[size_t(index)];
}

// The item rows of a list panel, top to bottom, with the index of the item each shows.
std::vector<std::pair<QWidget*, int>> itemRows(const QWidget& panel)
{
    // Stays null for a panel that is none of the three types, such as the FileCandidatesPanel in
    // emptyListSaysWhy(); the result is then empty.
    const ItemRowSet* set = nullptr;
    if (auto* list = dynamic_cast<const CleanupListPanel*>(&panel))
        set = &list->rows();
    else if (auto* apps = dynamic_cast<const AppUninstallerListPanel*>(&panel))
        set = &apps->rows();
    else if (auto* files = dynamic_cast<const LargeFileBrowser*>(&panel))
        set = &files->rows();
    std::vector<std::pair<QWidget*, int>> rows;
    if (!set)
        return rows;
    // Finds a widget's slot in the row set. Labels, checkboxes and other children of the panel
    // give -1, which is how the walk below leaves them out.
    const auto position = [set](const QWidget* widget) {
        for (size_t i = 0; i < set->size(); ++i)
            if (set->row(i) == widget)
                return int(i);
        return -1;
    };
    // The order comes from the layout and the item index from the set. A row that is laid out in
    // the wrong place therefore shows as a wrong order, which walking the set alone would hide.
    for (QWidget* widget : inLayoutOrder<QWidget>(panel, [&](const QWidget* w) { return position(w) >= 0; }))
        rows.emplace_back(widget, set->indices()[size_t(position(widget))]);
    return rows;
}

// The indices of the items whose rows a panel shows, top to bottom.
std::vector<int> rowIndices(const QWidget& panel)
{
    std::vector<int> indices;
    for (const auto& [row, index] : itemRows(panel))
        indices.push_back(index);
    return indices;
}

// A panel without a count label gives a null string, so a comparison with a real text fails
// instead of crashing.
QString countText(const QWidget& panel)
{
    auto* count = panel.findChild<QLabel*>(QStringLiteral("panelCount"));
    return count ? count->text() : QString();
}

bool showsText(const QWidget& panel, const QString& text)
{
    // findChildren() searches at every depth and also returns hidden labels; the text must match
    // as a whole.
    const auto labels = panel.findChildren<QLabel*>();
    return std::any_of(labels.begin(), labels.end(),
                       [&text](const QLabel* label) { return label->text() == text; });
}

// The path depends on the name alone, while the identifier is new on each call. Two calls with one
// name thus stand for the same file found by two scans.
FileCandidate candidate(const QString& name)
{
    return FileCandidate{newIdentifier(),
                         name,
                         QStringLiteral("~/Downloads"),
                         QStringLiteral("2 GB"),
                         QStringLiteral("3 天前"),
                         QStringLiteral("doc"),
                         "/home/u/Downloads/" + name.toStdString()};
}

// The checkbox of the panel's row at this position, clicked.
void clickRow(QWidget& panel, size_t position)
{
    // The position counts rows on the screen, not store indices: with rows {1, 2} in the
    // uninstaller list, position 0 is item 1. at() throws for a position without a row.
    QTest::mouseClick(
        itemRows(panel).at(position).first->findChild<QCheckBox*>(QStringLiteral("selectionCheckBox")),
        Qt::LeftButton);
}

// One flag per target, in target order, so a single comparison covers them all; an item without
// targets gives an empty vector.
std::vector<bool> targetFlags(const CleanupItem& item)
{
    return item.targets.flags();
}

} // namespace

// Qt Test runs a function once per row of the table that its _data() partner fills. Each test
// builds its own PanelRig and declares its panels after it, so they are destroyed first, while the
// store and context they use still exist.
class ItemListsTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function and each data row, failed ones included. Without it, a test
    // that switches to English would break later ones that compare Chinese texts.
    void cleanup() { L::setCurrent(AppLanguage::chinese); }

    void checkboxWritesReachTheStore_data()
    {
        // The first two columns give the state before the click, the third the state it asks for.
        // The length of targets is also the number of targets the item gets.
        QTest::addColumn<bool>("itemSelected");
        QTest::addColumn<std::vector<bool>>("targets");
        QTest::addColumn<bool>("value");
        QTest::newRow("tick partly selected") << true << std::vector<bool>{false, true, false} << true;
        QTest::newRow("tick unselected") << false << std::vector<bool>{false, false, false} << true;
        // Here the item's own flag and its targets disagree at the start, so the item flag alone
        // cannot tell whether the click has work to do.
        QTest::newRow("tick item without selected targets")
            << true << std::vector<bool>{false, false} << true;
        QTest::newRow("untick fully selected") << true << std::vector<bool>{true, true} << false;
        // With no targets to follow, the item's own flag has to carry the selection.
        QTest::newRow("tick item without targets") << false << std::vector<bool>{} << true;
    }

    // A click on a row's checkbox is one store command: the item and every target follow, the neighbours
    // stay as they were, and the store announces it once.
    void checkboxWritesReachTheStore()
    {
        QFETCH(bool, itemSelected);
        QFETCH(std::vector<bool>, targets);
        QFETCH(bool, value);
        std::vector<FlaggedTarget> files;
        for (size_t i = 0; i < targets.size(); ++i)
            files.push_back(target(QStringLiteral("f%1").arg(i), 100, targets[i]));
        PanelRig panels;
        // The neighbours hold opposite flags, so a spill in either direction is seen: a stray tick
        // would show on "after", a stray untick on "before".
        show(panels, {item(CleanerModule::systemJunk, "before", {target("b", 5, true)}),
                      item(CleanerModule::systemJunk, "ticked", files, true, itemSelected),
                      item(CleanerModule::systemJunk, "after", {target("a", 5, false)}, true, false)});
        CleanupListPanel panel(panels.context, QStringLiteral("Items"), nullptr);
        panel.show();
        // Attached after the load, so that announcements made while loading are not counted.
        QSignalSpy announced(panels.rig.store.get(), &CleanerStore::selectionChanged);
        // Boxes come in the order they were created, which for a fresh list makes box 1 the one of
        // "ticked".
        auto* box = panel.findChildren<QCheckBox*>(QStringLiteral("selectionCheckBox")).at(1);
        // Whatever the box shows, the click asks for value.
        if (box->isChecked() == value)
            box->setChecked(!value);
        clickRow(panel, 1);

        // The spy was already listening when setChecked() ran, so a count of one also means that
        // setting the box from code announces nothing.
        QCOMPARE(announced.count(), 1);
        QCOMPARE(at(panels, 1).isSelected, value);
        // The expected flags are value repeated once per target: {false, true, false} ticked
        // becomes {true, true, true}, and no targets leaves {}.
        QCOMPARE(targetFlags(at(panels, 1)), std::vector<bool>(targets.size(), value));
        QVERIFY(at(panels, 0).isSelected);
        QCOMPARE(targetFlags(at(panels, 0)), std::vector<bool>{true});
        QVERIFY(!at(panels, 2).isSelected);
        QCOMPARE(targetFlags(at(panels, 2)), std::vector<bool>{false});
    }

    // The list keeps its rows through a rescan that brings the same items (new identifiers), and a row's
    // click reaches the item it shows now, never one that sat at its place before.
    void rowsOutliveARescanAndReachTheItemTheyShow()
    {
        PanelRig panels;
        show(panels, {item(CleanerModule::systemJunk, "a", {target("a", 10, false)}, true, false),
                      item(CleanerModule::systemJunk, "b", {target("b", 10, false)}, true, false)});
        CleanupListPanel panel(panels.context, QStringLiteral("Items"), nullptr);
        panel.show();
        // These pointers are used again after the rescan, which works only because the rows are
        // kept and not rebuilt.
        const QList<QCheckBox*> before = panel.findChildren<QCheckBox*>(QStringLiteral("selectionCheckBox"));
        // The rescan finds the items in the other order.
        show(panels, {item(CleanerModule::systemJunk, "b", {target("b", 10, false)}, true, false),
                      item(CleanerModule::systemJunk, "a", {target("a", 10, false)}, true, false)});
        // Still two boxes: the rescan added no second set of rows beside the old one.
        QCOMPARE(panel.findChildren<QCheckBox*>(QStringLiteral("selectionCheckBox")).size(), 2);
        // This box was made for "a" when "a" was item 0. After the swap "a" is item 1, so a row
        // that still held its old index would tick "b" instead.
        QTest::mouseClick(before.at(0), Qt::LeftButton);
        QCOMPARE(at(panels, 1).title, QStringLiteral("a"));
        QVERIFY(at(panels, 1).isSelected);
        QVERIFY(!at(panels, 0).isSelected);
        // Top to bottom the rows read 0, 1 again, so the kept widgets have changed places to
        // follow the new order.
        QCOMPARE(rowIndices(panel), (std::vector<int>{0, 1}));
    }

    void listShowsTheFilteredItems_data()
    {
        // The rows column holds store indices, in the order they are expected on the screen.
        QTest::addColumn<CleanerModule>("module");
        QTest::addColumn<CleanupFilter>("filter");
        QTest::addColumn<std::vector<int>>("rows");
        // 0 safe selected, 1 cautious selected, 2 not cleanable selected, 3 selected with no selected
        // target, 4 safe unselected, 5 another module's safe selected item.
        QTest::newRow("all") << CleanerModule::systemJunk << CleanupFilter::all
                             << std::vector<int>{0, 1, 2, 3, 4};
        // Risk and cleanability decide here, not selection: 1 is dropped as cautious and 2 as not
        // cleanable, while 3 and 4 stay although nothing in 3 is ticked and 4 is unselected.
        QTest::newRow("recommended") << CleanerModule::systemJunk << CleanupFilter::recommended
                                     << std::vector<int>{0, 3, 4};
        // An item flag is not enough: 2 is flagged but not cleanable, and 3 is flagged but has no
        // selected target. The cautious item 1 stays, as risk plays no part.
        QTest::newRow("selected") << CleanerModule::systemJunk << CleanupFilter::selected
                                  << std::vector<int>{0, 1};
        // Smart scan stands for the items of all modules, so the privacy item 5 joins the system
        // junk.
        QTest::newRow("smart scan, all")
            << CleanerModule::smartScan << CleanupFilter::all << std::vector<int>{0, 1, 2, 3, 4, 5};
        QTest::newRow("smart scan, selected")
            << CleanerModule::smartScan << CleanupFilter::selected << std::vector<int>{0, 1, 5};
    }

    // The rows follow the filter in the store's order; the header counts the module's selected, cleanable
    // items whatever the filter.
    void listShowsTheFilteredItems()
    {
        QFETCH(CleanerModule, module);
        QFETCH(CleanupFilter, filter);
        QFETCH(std::vector<int>, rows);
        PanelRig panels;
        // The order gives the indices used in the data table. An item with no arguments after its
        // targets is cleanable, selected and safe, so 0 and 5 need nothing more.
        show(panels, {item(CleanerModule::systemJunk, "safe", {target("a", 10)}),
                      item(CleanerModule::systemJunk, "cautious", {target("b", 10)}, true, true,
                           CleanupRisk::cautious),
                      item(CleanerModule::systemJunk, "locked", {target("c", 10)}, false, true),
                      item(CleanerModule::systemJunk, "emptied", {target("d", 10, false)}, true, true),
                      item(CleanerModule::systemJunk, "unselected", {target("e", 10)}, true, false),
                      item(CleanerModule::privacy, "cookies", {target("f", 10)})});
        // Module and filter are set before the panel is built, so this test covers the first fill
        // of the list and not a later change.
        panels.state.setSelectedModule(module);
        panels.state.setSelectedFilter(filter);
        CleanupListPanel panel(panels.context, QStringLiteral("扫描项目"), nullptr);
        QCOMPARE(rowIndices(panel), rows);
        QCOMPARE(panel.titleLabel()->text(), QStringLiteral("扫描项目"));
        // Items 0 and 1 make 2, and smart scan adds item 5 to make 3. Under "recommended" the list
        // has three rows, 0, 3 and 4, yet the count stays 2.
        QCOMPARE(countText(panel), module == CleanerModule::smartScan ? QStringLiteral("3 项已选择")
                                                                      : QStringLiteral("2 项已选择"));
    }

    void aSelectionWriteShowsOnTheRowsOfItsItems_data()
    {
        QTest::addColumn<ListKind>("kind");
        QTest::addColumn<CleanerModule>("module");
        QTest::newRow("cleanup list") << ListKind::cleanupList << CleanerModule::systemJunk;
        QTest::newRow("uninstaller list") << ListKind::uninstallerList << CleanerModule::appUninstaller;
        QTest::newRow("large-file browser") << ListKind::largeFileBrowser << CleanerModule::largeFiles;
    }

    // A shown list updates the rows a selection write names, in place; the others stay as they were, and
    // every box reads what the store holds after a row's click, a store write and Select All.
    void aSelectionWriteShowsOnTheRowsOfItsItems()
    {
        QFETCH(ListKind, kind);
        QFETCH(CleanerModule, module);
        PanelRig panels;
        // The sizes fall from first to last, so the large-file browser, which sorts the largest
        // first, shows the same order as the store.
        show(panels, {item(module, "a", {target("a.bin", 30)}), item(module, "b", {target("b.bin", 20)}),
                      item(module, "c", {target("c.bin", 10)})});
        panels.state.setSelectedModule(module);
        // QWidget is the type the test holds all three lists by; itemRows() finds the real one by
        // casting.
        std::unique_ptr<QWidget> panel;
        switch (kind) {
        case ListKind::cleanupList:
            panel = std::make_unique<CleanupListPanel>(panels.context, QStringLiteral("Items"), nullptr);
            break;
        case ListKind::uninstallerList:
            panel = std::make_unique<AppUninstallerListPanel>(panels.context, nullptr);
            break;
        case ListKind::largeFileBrowser:
            panel = std::make_unique<LargeFileBrowser>(panels.context, nullptr);
            break;
        }
        panel->show();
        // Taken once before any write. Later reads are compared with it, so a rebuilt widget, a
        // moved row or a changed index counts as a failure even if the boxes are right.
        const auto rows = itemRows(*panel);
        QCOMPARE(rows.size(), size_t(3));
        // Reads the rows afresh and holds each box against the item at that row's index. It
        // returns a bool because QCOMPARE inside a lambda would not stop the test.
        const auto boxesMatchTheStore = [&] {
            const auto now = itemRows(*panel);
            if (now != rows)
                return false;
            for (const auto& [row, index] : now)
                if (row->findChild<QCheckBox*>(QStringLiteral("selectionCheckBox"))->isChecked() !=
                    at(panels, index).isSelected)
                    return false;
            return true;
        };
        // All three items start selected, so this click unticks the middle one.
        clickRow(*panel, 1);
        QVERIFY(!at(panels, rows[1].second).isSelected);
        QVERIFY(boxesMatchTheStore());
        CleanerStore& store = *panels.rig.store;
        // This write comes from outside the panel, so the row can only be right if the list
        // follows the store and not just its own clicks.
        QVERIFY(store.setItemSelected(at(panels, rows[2].second).id, false));
        QVERIFY(boxesMatchTheStore());
        // At this point one item is selected and two are cleared, so the write covers rows that
        // change and one that does not.
        store.setItemsSelected({at(panels, 0).id, at(panels, 1).id, at(panels, 2).id}, true);
        QVERIFY(boxesMatchTheStore());
        // boxesMatchTheStore() would also pass if neither side had changed; this shows that the
        // store took the write.
        QVERIFY(at(panels, rows[1].second).isSelected);
    }

    // Clearing a checkbox under "selected" drops the row and the count at once.
    void clearedItemLeavesTheSelectedList()
    {
        PanelRig panels;
        show(panels, {item(CleanerModule::systemJunk, "a", {target("a", 10)}),
                      item(CleanerModule::systemJunk, "b", {target("b", 10)})});
        panels.state.setSelectedModule(CleanerModule::systemJunk);
        panels.state.setSelectedFilter(CleanupFilter::selected);
        // Set before the panel is built, so that its header is made in English.
        L::setCurrent(AppLanguage::english);
        CleanupListPanel panel(panels.context, QStringLiteral("Scan Items"), nullptr);
        panel.show();
        QCOMPARE(rowIndices(panel), (std::vector<int>{0, 1}));
        QCOMPARE(countText(panel), QStringLiteral("2 selected"));
        clickRow(panel, 0);
        // The remaining row is item 1, not 0: the cleared item leaves the list but stays in the
        // store, so no index shifts.
        QCOMPARE(rowIndices(panel), std::vector<int>{1});
        QCOMPARE(countText(panel), QStringLiteral("1 selected"));
    }

    void emptyListSaysWhy_data()
    {
        QTest::addColumn<AppLanguage>("language");
        QTest::addColumn<bool>("scanning");
        QTest::addColumn<QString>("text");
        QTest::newRow("idle, Chinese") << AppLanguage::chinese << false << QStringLiteral("暂无结果");
        QTest::newRow("idle, English") << AppLanguage::english << false << QStringLiteral("No results");
        QTest::newRow("scanning") << AppLanguage::english << true << QStringLiteral("Reading file system...");
    }

    // Every panel keeps its header over the empty state.
    void emptyListSaysWhy()
    {
        QFETCH(AppLanguage, language);
        QFETCH(bool, scanning);
        QFETCH(QString, text);
        PanelRig panels;
        // The store is not empty, but its one item belongs to another module than the one chosen
        // below, and there are no file candidates. An empty state must therefore come from what
        // the panel shows, not from the store's size.
        show(panels, {item(CleanerModule::privacy, "cookies", {target("f", 10)})});
        // The scan is started and not waited for, so the panels are built while it is under way;
        // the next check confirms that.
        if (scanning)
            panels.rig.store->scan(CleanerModule::systemJunk, true);
        QCOMPARE(panels.rig.store->isScanning(), scanning);
        L::setCurrent(language);
        panels.state.setSelectedModule(CleanerModule::appUninstaller);
        // Built in a lambda because unique_ptr cannot be copied out of an initializer list, while
        // the finished vector can still be const.
        const std::vector<std::unique_ptr<QWidget>> built = [&] {
            std::vector<std::unique_ptr<QWidget>> list;
            list.emplace_back(new CleanupListPanel(panels.context, QStringLiteral("title"), nullptr));
            list.emplace_back(new AppUninstallerListPanel(panels.context, nullptr));
            list.emplace_back(new FileCandidatesPanel(panels.context, nullptr));
            return list;
        }();
        for (const auto& panel : built) {
            // The same checks run for three panels, so the message names the one that failed.
            QVERIFY2(showsText(*panel, text), qPrintable(panel->objectName()));
            QVERIFY(rowIndices(*panel).empty());
            QVERIFY(panel->findChild<QLabel*>(QStringLiteral("panelTitle")));
        }
        // Index 0 is the cleanup list. Its count stays a number over the empty state, during a
        // scan as well.
        QCOMPARE(built[0]->findChild<QLabel*>(QStringLiteral("panelCount"))->text(),
                 language == AppLanguage::english ? QStringLiteral("0 selected")
                                                  : QStringLiteral("0 项已选择"));
    }

    // Only application items, under the filter; the header counts the selected applications.
    void uninstallerListShowsApplicationsOnly()
    {
        PanelRig panels;
        // "big" takes index 0, so the applications are items 1 and 2 and a mix-up of row position
        // and store index would show.
        show(panels, {item(CleanerModule::largeFiles, "big", {target("big.dmg", 10)}),
                      item(CleanerModule::appUninstaller, "Editor", {target("Editor.app", 10)}),
                      item(CleanerModule::appUninstaller, "Player", {target("Player.app", 10)}, true, false,
                           CleanupRisk::high)});
        panels.state.setSelectedModule(CleanerModule::appUninstaller);
        L::setCurrent(AppLanguage::english);
        {
            // The scope ends this panel before the filter changes; the second one is built with
            // the new filter already in place.
            AppUninstallerListPanel panel(panels.context, nullptr);
            QCOMPARE(rowIndices(panel), (std::vector<int>{1, 2}));
            QCOMPARE(panel.titleLabel()->text(), QStringLiteral("Apps"));
            // Two applications are listed, but Player is unselected, so the count is 1.
            QCOMPARE(countText(panel), QStringLiteral("1 to uninstall"));
        }
        panels.state.setSelectedFilter(CleanupFilter::recommended);
        AppUninstallerListPanel recommended(panels.context, nullptr);
        // Player is of high risk and falls out, which leaves Editor, item 1.
        QCOMPARE(rowIndices(recommended), std::vector<int>{1});
    }

    // Six of eight candidates, in the store's order; a click shows that file and changes nothing else.
    void previewShowsSixAndRevealsOne()
    {
        PanelRig panels;
        std::vector<FileCandidate> candidates;
        for (int i = 0; i < 8; ++i)
            candidates.push_back(candidate(QStringLiteral("file%1.iso").arg(i)));
        show(panels, {item(CleanerModule::largeFiles, "big", {target("big.iso", 10)})}, candidates);
        QCOMPARE(panels.rig.store->fileCandidates().size(), size_t(8));
        // Has to exist before the click, as it records in opened what the click asks the desktop
        // to open.
        auto workspace = std::make_unique<RecordedWorkspace>();
        const QString status = panels.rig.store->statusMessage();

        FileCandidatesPanel panel(panels.context, nullptr);
        // The click below is aimed at the centre of a button, which needs real geometry.
        panel.resize(330, 600);
        panel.show();
        const auto buttons = inLayoutOrder<FileCandidateButton>(panel);
        QCOMPARE(buttons.size(), size_t(6));
        for (int i = 0; i < 6; ++i)
            QCOMPARE(buttons[i]->file().name, QStringLiteral("file%1.iso").arg(i));

        QSignalSpy items(panels.rig.store.get(), &CleanerStore::selectionChanged);
        QTest::mouseClick(buttons[2], Qt::LeftButton, {}, buttons[2]->rect().center());
        // Copied out first, since the list goes away with the recorder.
        const std::vector<QUrl> opened = workspace->opened;
        workspace.reset();
        QCOMPARE(opened.size(), size_t(1));
        // The click opens the folder and not the file: /home/u/Downloads/file2.iso leads to
        // /home/u/Downloads.
        QCOMPARE(opened.front(), Workspace::fileUrl("/home/u/Downloads"));
        QCOMPARE(items.count(), 0);
        QVERIFY(!panels.state.showingPreview());
        QCOMPARE(panels.rig.store->statusMessage(), status);
        QVERIFY(at(panels, 0).isSelected);
    }

    // A rescan that keeps a file among the first six keeps its button, focus included; the texts follow.
    void previewButtonsSurviveARescan()
    {
        PanelRig panels;
        std::vector<FileCandidate> candidates;
        for (int i = 0; i < 3; ++i)
            candidates.push_back(candidate(QStringLiteral("file%1.iso").arg(i)));
        show(panels, {item(CleanerModule::largeFiles, "big", {target("big.iso", 10)})}, candidates);
        FileCandidatesPanel panel(panels.context, nullptr);
        panel.resize(330, 600);
        panel.show();
        // The button of file2.iso, third of three.
        FileCandidateButton* kept = inLayoutOrder<FileCandidateButton>(panel).at(2);
        kept->setFocus(Qt::TabFocusReason);

        // file2.iso moves from place 2 to place 0, file0.iso and file1.iso vanish, and one new
        // file follows.
        std::vector<FileCandidate> rescanned{candidates[2], candidate(QStringLiteral("new.iso"))};
        // With a new identifier and the same path, the button cannot have been kept by identifier.
        rescanned[0].id = newIdentifier();
        rescanned[0].size = QStringLiteral("3 GB");
        show(panels, {item(CleanerModule::largeFiles, "big", {target("big.iso", 10)})}, rescanned);
        // Keeps events running until the dropped buttons are gone, so that a deferred deletion
        // passes too.
        QTRY_COMPARE(inLayoutOrder<FileCandidateButton>(panel).size(), size_t(2));
        const auto buttons = inLayoutOrder<FileCandidateButton>(panel);
        QCOMPARE(buttons.at(0), kept);
        // focusWidget() names the panel's focused child even when the window is not active, which
        // hasFocus() would require.
        QCOMPARE(panel.focusWidget(), kept);
        QCOMPARE(kept->findChild<QLabel*>(QStringLiteral("size"))->text(), QStringLiteral("3 GB"));
        QCOMPARE(buttons.at(1)->file().name, QStringLiteral("new.iso"));
    }

    // The chevron opens the detail sheet whatever is selected; with nothing to preview it is disabled and the
    // empty state is at least 120 high.
    void chevronOpensThePreview()
    {
        PanelRig panels;
        show(panels, {item(CleanerModule::largeFiles, "big", {target("big.iso", 10)}, true, false)},
             {candidate("a.iso")});
        L::setCurrent(AppLanguage::english);
        {
            FileCandidatesPanel panel(panels.context, nullptr);
            auto* chevron = panel.findChild<QAbstractButton*>(QStringLiteral("viewAllCandidates"));
            QVERIFY(chevron && chevron->isEnabled());
            QCOMPARE(chevron->toolTip(), QStringLiteral("View all"));
            // click() needs no shown window, but does nothing on a disabled button, so the check
            // for isEnabled() comes first.
            chevron->click();
            QVERIFY(panels.state.showingPreview());
        }
        panels.state.setShowingPreview(false);
        // Loads a result with neither items nor candidates, after the first panel is gone.
        show(panels, {});
        FileCandidatesPanel empty(panels.context, nullptr);
        empty.resize(330, 400);
        empty.show();
        auto* chevron = empty.findChild<QAbstractButton*>(QStringLiteral("viewAllCandidates"));
        QVERIFY(!chevron->isEnabled());
        QCOMPARE(chevron->toolTip(), QStringLiteral("View all"));
        QVERIFY(empty.findChildren<FileCandidateButton*>().isEmpty());
        // The body is found by exclusion, as the first direct child that is neither title nor
        // chevron. Another direct child added ahead of it would be measured in its place.
        const auto labels = empty.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        const auto body = std::find_if(labels.begin(), labels.end(), [](const QWidget* w) {
            return w->objectName() != QStringLiteral("panelTitle") &&
                   w->objectName() != QStringLiteral("viewAllCandidates");
        });
        QVERIFY(body != labels.end());
        // The height is set by the layout, so it means something only after the resize() and
        // show() above.
        QVERIFY((*body)->height() >= 120);
    }
};

// The class with Q_OBJECT lives in a .cpp, so its generated .moc has to be included after the
// class.
QTEST_MAIN(ItemListsTest)
#include "ItemListsTest.moc"
