/*
 * Exercises the sheet that lists cleanup items as categories with their paths below, and the
 * largest files above them when there are any. Loaded puts items into a store through a fake scan,
 * and the sheet is built on that store for one page. Mouse clicks go to the list's viewport at
 * places worked out by the sheet's delegate, and the outcome is read back from the store, from the
 * model's roles and from the subtitle. Unlike a widget that is built anew, an open sheet has to
 * follow ticks and rescans by itself. Spies on selectionChanged count the writes, which shows that
 * viewing, expanding and revealing leave the selection alone.
 */
#include "ui/components/CleanupDetailSheet.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "support/RowFixtures.h"
#include "support/StoreFixtures.h"
#include "ui/components/CleanupDetailDelegate.h"
#include "ui/components/CleanupDetailModel.h"
#include "ui/components/CleanupRow.h"
#include "ui/components/Theme.h"
#include "ui/components/Workspace.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeView>
#include <QtTest>

// Makes the column types known to Qt's meta-type system, in which QtTest stores the rows.
Q_DECLARE_METATYPE(AppLanguage)
Q_DECLARE_METATYPE(CleanerModule)
using Flags = std::vector<bool>;
// The alias gives the column and its QFETCH one short name for the same vector type.
Q_DECLARE_METATYPE(Flags)

namespace {
using fixtures::item;
using fixtures::target;
using RowKind = CleanupDetailModel::RowKind;

// Three junk items (one preview-only), one privacy item, one junk item without paths.
std::vector<CleanupItem> mixedItems()
{
    // Tests address these by position, so the order matters. In the store they are 0 Caches, 1
    // History, 2 Photos, 3 Logs, 4 Empty; on the system junk page History drops out and categories
    // 0 to 3 are store items 0, 2, 3 and 4. Caches is selected with one of two paths ticked,
    // Photos is selected but not cleanable, and Logs is neither selected nor ticked.
    return {item(CleanerModule::systemJunk, QStringLiteral("Caches"),
                 {target("a", 100), target("b", 200, false)}),
            item(CleanerModule::privacy, QStringLiteral("History"), {target("h", 50)}),
            item(CleanerModule::systemJunk, QStringLiteral("Photos"), {target("p", 9000)}, false, true,
                 CleanupRisk::previewOnly),
            item(CleanerModule::systemJunk, QStringLiteral("Logs"),
                 {target("l1", 10, false), target("l2", 20, false)}, true, false),
            item(CleanerModule::systemJunk, QStringLiteral("Empty"), {}, true, true)};
}

// The rows differ by id and by name, "0" up to count - 1, and share one path. A count of 0 gives
// an empty list, which makes the sheet leave out the whole section.
std::vector<FileCandidate> candidates(int count)
{
    std::vector<FileCandidate> result;
    for (int n = 0; n < count; ++n)
        result.push_back({QUuid::createUuid(), QString::number(n), "~", "1 KB", "", "doc", "/tmp/x"});
    return result;
}

// A store whose last smart scan found these items.
struct Loaded
{
    // The rig is declared last, yet it is ready here, because all members are initialized before
    // the constructor's body runs.
    explicit Loaded(std::vector<CleanupItem> items, std::vector<FileCandidate> files = {})
    {
        load(items, files);
    }
    // May be called again while a sheet is open; the store then gets a new list as after a rescan.
    // The lists are captured by value because the fake engine keeps the function.
    void load(std::vector<CleanupItem> items, std::vector<FileCandidate> files = {})
    {
        rig.fake.onScan = [items, files](CleanerModule, const StoreEngine::Progress&) {
            ScanSnapshot snapshot = fixtures::snapshot(CleanerModule::smartScan, QStringLiteral("loaded"));
            snapshot.cleanupItems = items;
            snapshot.fileCandidates = files;
            return snapshot;
        };
        rig.scanNow(CleanerModule::smartScan);
    }
    // Counts in the store's list, not in the sheet's categories. It reads the store anew on each
    // call; across a load() keep an id, not this reference, since the list is replaced.
    const CleanupItem& at(size_t n) const { return rig.store->cleanupItems()[n]; }
    CleanerStore& store() { return *rig.store; }
    StoreRig rig;
};

QString subtitle(const CleanupDetailSheet& sheet)
{
    return sheet.findChild<QLabel*>(QStringLiteral("sheetSubtitle"))->text();
}

// Goes through categoryIndex() because the top level also holds section titles and largest files,
// so a category's row number is not its position among the categories.
QStringList categoryTitles(const CleanupDetailModel& model)
{
    QStringList titles;
    for (int c = 0; c < model.categoryCount(); ++c)
        titles << model.categoryIndex(c).data().toString();
    return titles;
}

// Clicks a row's checkbox, or a point of the row given as a fraction of its width.
void click(CleanupDetailSheet& sheet, const QModelIndex& index, double across = -1)
{
    // The row is scrolled into view first, as a point outside the viewport could not be clicked.
    // visualRect() answers in viewport coordinates, hence the click goes to the viewport and not
    // to the view.
    QTreeView* view = sheet.view();
    view->scrollTo(index);
    const QRect row = view->visualRect(index);
    QPoint at;
    // A negative fraction stands for the checkbox. Its place comes from the delegate and depends
    // on the kind of row; 6 pixels in from the left edge lies inside the box. With 0.5 the click
    // lands in the middle of the row, away from the box.
    if (across < 0) {
        const QRect box = sheet.delegate()->checkBoxRect(row, sheet.model()->kind(index));
        at = QPoint(box.x() + 6, box.center().y());
    } else {
        at = QPoint(row.x() + int(row.width() * across), row.center().y());
    }
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
}

// A row without a check state reads as Unchecked, since an empty value converts to 0.
Qt::CheckState checkState(const QModelIndex& index)
{
    return Qt::CheckState(index.data(Qt::CheckStateRole).toInt());
}
} // namespace

class CleanupDetailSheetTest : public QObject
{
    Q_OBJECT

private slots:
    // Two tests switch the language and do not switch back, so it is set again before each test
    // and row.
    void init() { L::setCurrent(AppLanguage::chinese); }

    void showsThePageModulesItemsInListOrder()
    {
        Loaded loaded(mixedItems());
        CleanupDetailSheet junk(loaded.store(), CleanerModule::systemJunk);
        // The numbers are positions in the store's list: the junk page leaves out 1, the privacy
        // item, but keeps 4, which has no paths. The smart scan page shows them all.
        QCOMPARE(junk.itemIndices(), (std::vector<int>{0, 2, 3, 4}));
        CleanupDetailSheet all(loaded.store(), CleanerModule::smartScan);
        QCOMPARE(all.itemIndices(), (std::vector<int>{0, 1, 2, 3, 4}));
        QCOMPARE(categoryTitles(*all.model()), (QStringList{"Caches", "History", "Photos", "Logs", "Empty"}));
        QCOMPARE(all.model()->rowCount(all.model()->categoryIndex(0)), 2);
        QCOMPARE(all.model()->index(1, 0, all.model()->categoryIndex(0)).data().toString(),
                 QStringLiteral("b"));
    }

    void theModelHoldsTogetherThroughTicksAndRescans_data()
    {
        // With three files the categories sit below a title and three more rows, so both layouts
        // of the top level are checked for consistent indexes.
        QTest::addColumn<int>("files");
        QTest::newRow("without largest items") << 0;
        QTest::newRow("with largest items") << 3;
    }
    void theModelHoldsTogetherThroughTicksAndRescans()
    {
        QFETCH(int, files);
        Loaded loaded(mixedItems(), candidates(files));
        CleanupDetailSheet sheet(loaded.store(), CleanerModule::smartScan);
        // Attached before anything changes: the tester checks the model again at each of its
        // signals and, in this mode, reports a broken rule as a test failure.
        QAbstractItemModelTester tester(sheet.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        sheet.show();
        // Goes through each way the model changes: one path, a whole category (Logs, the fourth on
        // this page), all items at once, and then two rescans, to a single category and to
        // nothing.
        click(sheet, sheet.model()->index(0, 0, sheet.model()->categoryIndex(0)));
        click(sheet, sheet.model()->categoryIndex(3));
        sheet.selectAll(false);
        loaded.load({item(CleanerModule::trash, QStringLiteral("Trash"), {target("t", 1)})},
                    candidates(files));
        QCOMPARE(categoryTitles(*sheet.model()), QStringList{"Trash"});
        loaded.load({}, {});
        QCOMPARE(sheet.model()->categoryCount(), 0);
    }

    void theFirstThreeCategoriesStartOpen_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expanded");
        // Three is a ceiling, not a requirement: five categories open three, two open both, and an
        // empty list opens none.
        QTest::newRow("five") << 5 << 3;
        QTest::newRow("two") << 2 << 2;
        QTest::newRow("none") << 0 << 0;
    }
    void theFirstThreeCategoriesStartOpen()
    {
        QFETCH(int, count);
        QFETCH(int, expanded);
        std::vector<CleanupItem> items;
        for (int n = 0; n < count; ++n)
            items.push_back(item(CleanerModule::trash, QString::number(n), {target("t", 1)}));
        Loaded loaded(items);
        CleanupDetailSheet sheet(loaded.store(), CleanerModule::trash);
        QSignalSpy writes(&loaded.store(), &CleanerStore::selectionChanged);
        // Nothing is open before the sheet is shown, so the expansion is decided at show time and
        // not in the constructor.
        QVERIFY(sheet.expandedItems().isEmpty());
        sheet.show();
        QCOMPARE(sheet.expandedItems().size(), expanded);
        // The sheet's set of ids and the tree view's own state are two records of the same thing
        // and must agree for each category.
        for (int n = 0; n < count; ++n) {
            QCOMPARE(sheet.isExpanded(loaded.at(size_t(n)).id), n < 3);
            QCOMPARE(sheet.view()->isExpanded(sheet.model()->categoryIndex(n)), n < 3);
        }
        // Opening categories while the sheet appears must not pass for a change of the selection.
        QCOMPARE(writes.size(), 0);
    }

    void eachPresentationStartsFromTheFirstThree()
    {
        Loaded loaded(mixedItems());
        CleanupDetailSheet sheet(loaded.store(), CleanerModule::smartScan);
        sheet.show();
        // Items 0, 1 and 2 start open. Closing 0 and opening 4 leaves 1, 2 and 4, and showing the
        // sheet again returns to 0, 1 and 2: what the user opened lasts for one presentation.
        sheet.setExpanded(loaded.at(0).id, false);
        sheet.setExpanded(loaded.at(4).id, true);
        QCOMPARE(sheet.expandedItems(), (QSet<QUuid>{loaded.at(1).id, loaded.at(2).id, loaded.at(4).id}));
        sheet.hide();
        sheet.show();
        QCOMPARE(sheet.expandedItems(), (QSet<QUuid>{loaded.at(0).id, loaded.at(1).id, loaded.at(2).id}));
    }

    void largestItemsOnlyWhenThereAreAny()
    {
        Loaded without(mixedItems());
        CleanupDetailSheet empty(without.store(), CleanerModule::smartScan);
        // Without files the title of the cleanup section is row 0 and the first category follows
        // at row 1.
        QCOMPARE(empty.model()->index(0, 0).data().toString(), QStringLiteral("清理项目"));
        QCOMPARE(empty.model()->kind(empty.model()->index(1, 0)), RowKind::category);

        Loaded with(mixedItems(), candidates(8));
        CleanupDetailSheet sheet(with.store(), CleanerModule::smartScan);
        // With eight files row 0 is their title, rows 1 to 8 are the files, and the title of the
        // cleanup section moves to row 9.
        QCOMPARE(sheet.model()->index(0, 0).data().toString(), QStringLiteral("最大项目"));
        QCOMPARE(sheet.model()->index(9, 0).data().toString(), QStringLiteral("清理项目"));
        for (int row = 1; row <= 8; ++row)
            QCOMPARE(sheet.model()->kind(sheet.model()->index(row, 0)), RowKind::candidate);

        // A click on one reveals it and leaves the sheet open.
        sheet.show();
        // Made before the click, so that its list holds what the sheet asks to have opened.
        RecordedWorkspace workspace;
        click(sheet, sheet.model()->index(3, 0), 0.5);
        QCOMPARE(workspace.opened.size(), size_t(1));
        QVERIFY(sheet.isVisible());
    }

    // The largest files are lines of the list, not controls of their own: the list's current line is the
    // one with the ring and the one assistive tools are told has the focus, whether Tab brought the focus
    // into the list or the arrows moved it; Space on it reveals the file.
    void theLargestItemsHaveOneFocus()
    {
        Loaded loaded(mixedItems(), candidates(3));
        CleanupDetailSheet sheet(loaded.store(), CleanerModule::smartScan);
        sheet.show();
        // Activation is granted by the window system and may arrive later, so the test waits for
        // it. Focus and the ring cannot be relied on in an inactive window.
        sheet.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &sheet);
        // Qt sets this attribute on a window once the focus was moved by keyboard, and styles may
        // hide focus marks without it. Setting it by hand fixes that condition for the drawing
        // checks.
        sheet.setAttribute(Qt::WA_KeyboardFocusChange);
        QTreeView* view = sheet.view();

        // Tab from Done goes into the list, and nowhere else in between.
        auto* done = sheet.findChild<QPushButton*>(QStringLiteral("doneButton"));
        done->setFocus(Qt::TabFocusReason);
        QTest::keyClick(done, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), view);
        QVERIFY(!view->findChild<QAbstractButton*>());

        // The section title is no stop: the list starts on the first file, and Up stays there.
        QCOMPARE(view->currentIndex(), sheet.model()->index(1, 0));
        // Row 0 is the section title. Up must not select it, so the current row stays at 1.
        QTest::keyClick(view, Qt::Key_Up);
        QCOMPARE(view->currentIndex(), sheet.model()->index(1, 0));
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
        // Two rounds cover both ways of arriving: row 1 is current because of Tab, row 2 because
        // of the Down key at the end of the first round. After the second round row 3 is current.
        for (int step = 0; step < 2; ++step) {
            const QModelIndex current = view->currentIndex();
            QCOMPARE(sheet.model()->kind(current), RowKind::candidate);
            QCOMPARE(QApplication::focusWidget(), view);
            // What assistive tools are told: the focused child of the list has to exist and carry
            // the name of the current row.
            QAccessibleInterface* focused = list->focusChild();
            QVERIFY(focused);
            QCOMPARE(focused->text(QAccessible::Name), current.data().toString());
            // The ring is drawn on that line and only there.
            const QRect line = view->visualRect(current);
            const QImage picture = view->viewport()->grab().toImage();
            // The grabbed picture is in device pixels. At a ratio of 2, a point 1 pixel in from
            // the row's left edge is pixel 2 of the picture, so both coordinates are scaled.
            const int ratio = int(picture.devicePixelRatio());
            QCOMPARE(picture.pixelColor(ratio * (line.x() + 1), ratio * line.center().y()), Theme::accent());
            // Any file row but the current one will do: row 2 while row 1 is current, otherwise
            // row 1.
            const QRect other = view->visualRect(sheet.model()->index(current.row() == 1 ? 2 : 1, 0));
            QVERIFY(picture.pixelColor(ratio * (other.x() + 1), ratio * other.center().y()) !=
                    Theme::accent());
            QTest::keyClick(view, Qt::Key_Down);
        }
        QCOMPARE(view->currentIndex(), sheet.model()->index(3, 0));
        // Down from the last file goes past the next title to the first category.
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->currentIndex(), sheet.model()->categoryIndex(0));
        // Back up over the title to the last file, so that Space below acts on a file and not on
        // the category, where it would tick.
        QTest::keyClick(view, Qt::Key_Up);

        RecordedWorkspace workspace;
        QTest::keyClick(view, Qt::Key_Space);
        QCOMPARE(workspace.opened.size(), size_t(1));
        QVERIFY(sheet.isVisible());
    }

    void selectAllAndNoneTouchOnlyCleanableShownItems()
    {
        Loaded loaded(mixedItems());
        CleanupDetailSheet sheet(loaded.store(), CleanerModule::systemJunk);
        sheet.show();
        // Created after the sheet is shown, so the spy counts only what the buttons cause.
        QSignalSpy writes(&loaded.store(), &CleanerStore::selectionChanged);
        // Only path a counts, with its 100 bytes: b is not ticked, Photos is selected but not
        // cleanable, and Logs is not selected.
        QCOMPARE(subtitle(sheet), QStringLiteral("已选择 1 个路径，预计释放 %1").arg(formattedBytes(100)));

        QTest::mouseClick(sheet.findChild<QPushButton*>(QStringLiteral("deselectAllButton")), Qt::LeftButton);
        // One press is one write, however many items and paths it changes.
        QCOMPARE(writes.size(), 1);
        QCOMPARE(subtitle(sheet), QStringLiteral("已选择 0 个路径，预计释放 %1").arg(formattedBytes(0)));
        // The cleanable junk items. Empty has no paths, so its expected flags are an empty vector,
        // yet the item's own flag still follows the buttons.
        for (size_t i : {size_t(0), size_t(3), size_t(4)}) {
            QVERIFY(!loaded.at(i).isSelected);
            QCOMPARE(loaded.at(i).targets.flags(), std::vector<bool>(loaded.at(i).targets.size(), false));
        }
        QVERIFY(loaded.at(1).isSelected); // another module's item
        QVERIFY(loaded.at(2).isSelected); // preview only: keeps its flags
        QVERIFY(loaded.at(2).targets.isSelected(0));

        QTest::mouseClick(sheet.findChild<QPushButton*>(QStringLiteral("selectAllButton")), Qt::LeftButton);
        QCOMPARE(writes.size(), 2);
        for (size_t i : {size_t(0), size_t(3), size_t(4)}) {
            QVERIFY(loaded.at(i).isSelected);
            QCOMPARE(loaded.at(i).targets.flags(), std::vector<bool>(loaded.at(i).targets.size(), true));
        }
        // Caches a+b and Logs l1+l2; the preview-only item is never counted.
        QCOMPARE(sheet.selectedPathCount(), 4);
        // 100 + 200 from Caches and 10 + 20 from Logs. Photos would add 9000 if it were counted.
        QCOMPARE(sheet.selectedPathBytes(), 330);
        QCOMPARE(subtitle(sheet), QStringLiteral("已选择 4 个路径，预计释放 %1").arg(formattedBytes(330)));
        QCOMPARE(checkState(sheet.model()->categoryIndex(0)), Qt::Checked);

        L::setCurrent(AppLanguage::english);
        // A new sheet is built for the English text, and it has its subtitle without being shown.
        CleanupDetailSheet english(loaded.store(), CleanerModule::systemJunk);
        QCOMPARE(subtitle(english),
                 QStringLiteral("4 paths selected, estimated %1 freed").arg(formattedBytes(330)));
    }

    void headerFigures()
    {
        std::vector<CleanupItem> items = mixedItems();
        // Selected, but none of its paths ticked.
        items.push_back(item(CleanerModule::systemJunk, QStringLiteral("Stale"), {target("s", 70, false)}));
        Loaded loaded(items);
        CleanupDetailSheet sheet(loaded.store(), CleanerModule::systemJunk);
        const CleanupDetailModel& model = *sheet.model();
        // The four junk items and Stale. The privacy item is not on this page, so Photos is
        // category 1 and Stale is category 4.
        QCOMPARE(model.categoryCount(), 5);
        // Size, path count, check state and whether the box can be changed, all as text, so that
        // one comparison shows every difference. For the check state "2" is Qt::Checked and "0" is
        // Qt::Unchecked.
        const auto figures = [&](int n) {
            const QModelIndex index = model.categoryIndex(n);
            return QStringList{index.data(CleanupDetailModel::SizeTextRole).toString(),
                               index.data(CleanupDetailModel::DetailTextRole).toString(),
                               QString::number(checkState(index)),
                               QString::number(bool(index.flags() & Qt::ItemIsUserCheckable))};
        };
        // One of two paths ticked reads ticked, as the item's row on the page does.
        QCOMPARE(figures(0), (QStringList{formattedBytes(100), "1/2 个路径", "2", "1"}));
        // The box keeps showing the item's flags, but the header counts no path of an item that
        // cannot be cleaned: 0 of 1, although its path is ticked. With nothing counted, the size
        // is the total of all paths.
        QCOMPARE(figures(1), (QStringList{formattedBytes(9000), "0/1 个路径", "2", "0"})); // preview only
        // Nothing ticked, so the size falls back to the total, 10 + 20, in place of 0.
        QCOMPARE(figures(2), (QStringList{formattedBytes(30), "0/2 个路径", "0", "1"}));
        QCOMPARE(figures(3), (QStringList{formattedBytes(0), "0/0 个路径", "0", "1"}));
        // The item is selected but has no ticked path, so its box reads unticked. Both conditions
        // are needed for a tick.
        QCOMPARE(figures(4), (QStringList{formattedBytes(70), "0/1 个路径", "0", "1"}));
        // Path a of Caches alone, which is the sum of the counts in the five headers: 1 + 0 + 0 +
        // 0 + 0.
        QCOMPARE(sheet.selectedPathCount(), 1);
        // A preview-only item's paths cannot be ticked either.
        QVERIFY(!(model.index(0, 0, model.categoryIndex(1)).flags() & Qt::ItemIsUserCheckable));
    }

    // The subtitle counts what the headers count: every ticked path of a selected, cleanable item, a
    // ticked memory placeholder and a path of 0 bytes included, as the result sheet's "Selected paths"
    // counts the memory release.
    void subtitleCountsThePathsTheHeadersCount_data()
    {
        QTest::addColumn<std::vector<CleanupItem>>("items");
        QTest::addColumn<CleanerModule>("page");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<int64_t>("paths");
        QTest::addColumn<int64_t>("bytes");
        // Two rows share these items. On the smart scan page the sum is 100 + 200 + 7000 over
        // three paths; on the memory page only the placeholder is left.
        const std::vector<CleanupItem> withMemory{
            item(CleanerModule::systemJunk, QStringLiteral("Caches"), {target("a", 100), target("b", 200)}),
            item(CleanerModule::memoryOptimization, QStringLiteral("Memory"), {target("memory", 7000)})};
        QTest::newRow("memory placeholder on the smart scan page")
            << withMemory << CleanerModule::smartScan << QStringList{"2/2 个路径", "1/1 个路径"} << int64_t(3)
            << int64_t(7300);
        QTest::newRow("memory placeholder on its own page")
            << withMemory << CleanerModule::memoryOptimization << QStringList{"1/1 个路径"} << int64_t(1)
            << int64_t(7000);
        // One path and 0 bytes: the number of paths must come from the ticks and cannot be derived
        // from the size.
        QTest::newRow("0-byte path ticked alone")
            << std::vector<CleanupItem>{item(CleanerModule::systemJunk, QStringLiteral("Folders"),
                                             {target("e", 0), target("f", 40, false), target("g", 5, false),
                                              target("h", 6, false), target("i", 7, false)})}
            << CleanerModule::systemJunk << QStringList{"1/5 个路径"} << int64_t(1) << int64_t(0);
        // Here e adds a path but no bytes, and f adds its 40. Cleared is not selected and has no
        // tick, so it adds nothing to either figure.
        QTest::newRow("0-byte path beside one with bytes")
            << std::vector<CleanupItem>{item(CleanerModule::systemJunk, QStringLiteral("Folders"),
                                             {target("e", 0), target("f", 40)}),
                                        item(CleanerModule::systemJunk, QStringLiteral("Cleared"),
                                             {target("k", 0, false)}, true, false)}
            << CleanerModule::systemJunk << QStringList{"2/2 个路径", "0/1 个路径"} << int64_t(2)
            << int64_t(40);
    }

    void subtitleCountsThePathsTheHeadersCount()
    {
        QFETCH(std::vector<CleanupItem>, items);
        QFETCH(CleanerModule, page);
        QFETCH(QStringList, headers);
        QFETCH(int64_t, paths);
        QFETCH(int64_t, bytes);
        Loaded loaded(items);
        // The store is put on the same page, as the last step takes the store's first item and
        // needs it to be one that this sheet counts.
        if (page != CleanerModule::smartScan)
            loaded.store().show(page);
        CleanupDetailSheet sheet(loaded.store(), page);
        const CleanupDetailModel& model = *sheet.model();
        QStringList shown;
        for (int n = 0; n < model.categoryCount(); ++n)
            shown << model.categoryIndex(n).data(CleanupDetailModel::DetailTextRole).toString();
        QCOMPARE(shown, headers);
        QCOMPARE(sheet.selectedPathCount(), paths);
        QCOMPARE(subtitle(sheet),
                 QStringLiteral("已选择 %1 个路径，预计释放 %2").arg(paths).arg(formattedBytes(bytes)));

        // Unticking one path takes one off, whichever item it belongs to.
        const CleanupItem& first = loaded.store().cleanupItems().front();
        // In each row the first path of the first item is ticked, so exactly one must go: 3
        // becomes 2 in the first row, and 1 becomes 0 where it was alone. The return value tells
        // that the store accepted the change.
        QVERIFY(loaded.store().setTargetSelected(first.id, first.targets.front().id, false));
        QCOMPARE(sheet.selectedPathCount(), paths - 1);
    }

    void headerCheckboxSelectsTheItemWithAllItsPaths()
    {
        Loaded loaded(mixedItems());
        CleanupDetailSheet sheet(loaded.store(), CleanerModule::systemJunk);
        sheet.show();
        QSignalSpy writes(&loaded.store(), &CleanerStore::selectionChanged);
        // Category 2 on this page is item 3 in the store. The index stays usable over the clicks
        // below because a tick changes data in the model without resetting it.
        const QModelIndex logs = sheet.model()->categoryIndex(2);
        click(sheet, logs);
        QCOMPARE(writes.size(), 1);
        QVERIFY(loaded.at(3).isSelected);
        QVERIFY(loaded.at(3).targets.isSelected(0) && loaded.at(3).targets.isSelected(1));
        QCOMPARE(logs.data(CleanupDetailModel::DetailTextRole).toString(), QStringLiteral("2/2 个路径"));
        QCOMPARE(checkState(logs), Qt::Checked);
        QCOMPARE(checkState(sheet.model()->index(1, 0, logs)), Qt::Checked);
        // Both Logs paths and the one that was already ticked in Caches.
        QCOMPARE(sheet.selectedPathCount(), 3);

        // A partly ticked item reads ticked, so a click clears it with all its paths; the next ticks it
        // whole.
        const QModelIndex caches = sheet.model()->categoryIndex(0);
        QCOMPARE(checkState(caches), Qt::Checked);
        click(sheet, caches);
        QVERIFY(!loaded.at(0).isSelected && !loaded.at(0).targets.isSelected(0));
        QCOMPARE(checkState(caches), Qt::Unchecked);
        click(sheet, caches);
        QVERIFY(loaded.at(0).isSelected && loaded.at(0).targets.isSelected(0) &&
                loaded.at(0).targets.isSelected(1));
        // Not cleanable: the click changes nothing.
        click(sheet, sheet.model()->categoryIndex(1));
        // One write for Logs and two for Caches; the click on the preview-only category must not
        // add a fourth.
        QCOMPARE(writes.size(), 3);
    }

    void pathCheckboxesKeepTheItemInStep()
    {
        Loaded loaded(mixedItems());
        CleanupDetailSheet sheet(loaded.store(), CleanerModule::systemJunk);
        sheet.show();
        // The path rows of Logs are clicked further down and have a place in the view only while
        // their category is open.
        sheet.setExpanded(loaded.at(3).id, true);
        const CleanupDetailModel& model = *sheet.model();
        QSignalSpy writes(&loaded.store(), &CleanerStore::selectionChanged);
        // Caches: clearing its last ticked path clears the item, and its size falls back to the total.
        const QModelIndex caches = model.categoryIndex(0);
        // Row 0 is path a, the only ticked one of Caches. The item must not stay selected with
        // nothing ticked.
        click(sheet, model.index(0, 0, caches));
        QVERIFY(!loaded.at(0).isSelected);
        QCOMPARE(checkState(caches), Qt::Unchecked);
        // With no ticked path left the header shows 100 + 200 and no longer the 100 of path a.
        QCOMPARE(caches.data(CleanupDetailModel::SizeTextRole).toString(), formattedBytes(300));
        QCOMPARE(caches.data(CleanupDetailModel::DetailTextRole).toString(), QStringLiteral("0/2 个路径"));

        // Logs (cleared): ticking one path selects the item and counts only that path.
        const QModelIndex logs = model.categoryIndex(2);
        // Row 1 is l2 with 20 bytes. Ticking it must select the item without ticking l1, unlike a
        // click on the header, which would take both.
        click(sheet, model.index(1, 0, logs));
        QVERIFY(loaded.at(3).isSelected);
        QVERIFY(!loaded.at(3).targets.isSelected(0));
        QVERIFY(loaded.at(3).targets.isSelected(1));
        QCOMPARE(checkState(logs), Qt::Checked);
        QCOMPARE(sheet.selectedPathCount(), 1);
        QCOMPARE(subtitle(sheet), QStringLiteral("已选择 1 个路径，预计释放 %1").arg(formattedBytes(20)));

        // The preview-only item's paths cannot be changed.
        click(sheet, model.index(0, 0, model.categoryIndex(1)));
        QVERIFY(loaded.at(2).targets.isSelected(0));
        // One write for each of the first two clicks and none for the path of Photos.
        QCOMPARE(writes.size(), 2);
    }

    // The category's box is the item's row box: ticked while the item is selected with some path ticked,
    // and a click does the same to the store in both places.
    void theBoxReadsAndActsAsTheItemsRowOnThePage_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<Flags>("paths");
        QTest::addColumn<bool>("ticked");

        // The only tick lies far from both ends, so a check that looks at the first few paths or
        // at a sample would report the box as unticked.
        Flags oneOfMany(5002, false);
        oneOfMany[4711] = true;
        QTest::newRow("every path ticked") << true << Flags{true, true, true} << true;
        QTest::newRow("one of three ticked") << true << Flags{false, true, false} << true;
        QTest::newRow("one of 5,002 ticked") << true << oneOfMany << true;
        // This row and the next are the two halves of the rule: an item flag without a ticked
        // path, and ticked paths without the item flag, both read unticked.
        QTest::newRow("selected without a ticked path") << true << Flags{false, false} << false;
        QTest::newRow("paths ticked, item not selected") << false << Flags{true, true} << false;
    }

    void theBoxReadsAndActsAsTheItemsRowOnThePage()
    {
        QFETCH(bool, selected);
        QFETCH(Flags, paths);
        QFETCH(bool, ticked);
        std::vector<FlaggedTarget> targets;
        for (size_t t = 0; t < paths.size(); ++t)
            targets.push_back(target(QString::number(t), 10, paths[t]));
        const CleanupItem shown =
            item(CleanerModule::systemJunk, QStringLiteral("Caches"), targets, true, selected);

        // What each place shows, then what the store holds after a click in it.
        std::vector<std::pair<bool, std::vector<bool>>> outcomes;
        // The sheet goes first and the page's row second. Each pass loads its own store with the
        // same item, because the click changes what the store holds.
        for (const bool onPage : {false, true}) {
            Loaded loaded({shown});
            CleanerStore& store = loaded.store();
            bool boxTicked = false;
            if (onPage) {
                // The id is captured by value, so the callback does not depend on the item's
                // reference after the store has changed. The row's write goes to
                // setItemSelected(), as ticks on the page do.
                CleanupRow row(loaded.at(0), [&store, id = loaded.at(0).id](bool value) {
                    return store.setItemSelected(id, value);
                });
                row.show();
                auto* box = row.findChild<QCheckBox*>(QStringLiteral("selectionCheckBox"));
                boxTicked = box->isChecked();
                QTest::mouseClick(box, Qt::LeftButton);
            } else {
                CleanupDetailSheet sheet(store, CleanerModule::systemJunk);
                sheet.show();
                // The state is read before the click, since the click reverses it.
                boxTicked = checkState(sheet.model()->categoryIndex(0)) == Qt::Checked;
                click(sheet, sheet.model()->categoryIndex(0));
            }
            QCOMPARE(boxTicked, ticked);
            // The item's flag comes first, then the flags of its paths, so one vector describes
            // the whole outcome. For three paths it has four entries.
            std::vector<bool> after{loaded.at(0).isSelected};
            const std::vector<bool>& paths = loaded.at(0).targets.flags();
            after.insert(after.end(), paths.begin(), paths.end());
            outcomes.emplace_back(boxTicked, after);
            // A ticked box clears the item and every path; an unticked one ticks them all.
            QVERIFY(std::all_of(after.begin(), after.end(), [&](bool flag) { return flag == !ticked; }));
        }
        // Equal in both what was shown and what was stored, so the two places cannot drift apart
        // unnoticed.
        QVERIFY(outcomes[0] == outcomes[1]);
    }

    void keyboardSpaceTicksTheCurrentRow()
    {
        Loaded loaded(mixedItems());
        CleanupDetailSheet sheet(loaded.store(), CleanerModule::systemJunk);
        sheet.show();
        // Keys go to the focused widget, so the window has to be on the screen before the list is
        // given the focus.
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        // Path b, which starts unticked, so a tick on it can come only from the key.
        const QModelIndex path = sheet.model()->index(1, 0, sheet.model()->categoryIndex(0));
        sheet.view()->setFocus();
        sheet.view()->setCurrentIndex(path);
        QTest::keyClick(sheet.view(), Qt::Key_Space);
        QVERIFY(loaded.at(0).targets.isSelected(1));
        // The store's change leaves the view where the user was.
        QCOMPARE(sheet.view()->currentIndex(), path);
        QVERIFY(sheet.view()->hasFocus());
    }

    void revealingAPathLeavesTheSelectionAlone_data()
    {
        QTest::addColumn<int>("category");
        QTest::newRow("cleanable") << 0;
        // Its checkbox is disabled; the reveal button works all the same.
        QTest::newRow("preview only") << 1;
    }
    void revealingAPathLeavesTheSelectionAlone()
    {
        QFETCH(int, category);
        Loaded loaded(mixedItems());
        CleanupDetailSheet sheet(loaded.store(), CleanerModule::systemJunk);
        sheet.show();
        RecordedWorkspace workspace;
        QSignalSpy writes(&loaded.store(), &CleanerStore::selectionChanged);
        const QModelIndex row = sheet.model()->index(0, 0, sheet.model()->categoryIndex(category));
        // Confirms that the row of the table tests what it claims: the box can be changed in
        // category 0 and is locked in category 1, which is Photos.
        QCOMPARE(bool(row.flags() & Qt::ItemIsUserCheckable), category == 0);
        sheet.view()->scrollTo(row);
        // The delegate draws the button, so it is no widget that could be looked up; its place is
        // computed from the row's rectangle.
        const QRect reveal = sheet.delegate()->revealRect(sheet.view()->visualRect(row));
        QTest::mouseClick(sheet.view()->viewport(), Qt::LeftButton, {}, reveal.center());
        QCOMPARE(workspace.opened.size(), size_t(1));
        // The folder that holds the path is opened, not the path itself.
        QCOMPARE(workspace.opened.front(), Workspace::fileUrl(sheet.model()->target(row)->url.parent_path()));
        QCOMPARE(writes.size(), 0);
    }

    void collapsingAndExpandingCategories()
    {
        Loaded loaded(mixedItems());
        CleanupDetailSheet sheet(loaded.store(), CleanerModule::systemJunk);
        sheet.show();
        QSignalSpy writes(&loaded.store(), &CleanerStore::selectionChanged);
        const QUuid logs = loaded.at(3).id;
        QVERIFY(sheet.isExpanded(logs));
        // Category 2 on the page and item 3 in the store are both Logs. The expansion is kept by
        // id, the click needs the index.
        const QModelIndex header = sheet.model()->categoryIndex(2);
        // The middle of the header lies outside the checkbox, so the click folds the category and
        // does not tick it.
        click(sheet, header, 0.5);
        QVERIFY(!sheet.isExpanded(logs));
        click(sheet, header, 0.5);
        QVERIFY(sheet.isExpanded(logs));
        // A preview-only category opens too; one without paths opens to nothing.
        sheet.setExpanded(loaded.at(2).id, true);
        QVERIFY(sheet.isExpanded(loaded.at(2).id));
        QCOMPARE(sheet.model()->rowCount(sheet.model()->categoryIndex(3)), 0);
        // Three changes of expansion and not one write: what is open belongs to the sheet, not to
        // the store.
        QCOMPARE(writes.size(), 0);
    }

    void aRescanIsShownAndWrittenByIdentity()
    {
        Loaded loaded(mixedItems());
        CleanupDetailSheet sheet(loaded.store(), CleanerModule::systemJunk);
        sheet.show();
        const QUuid logs = loaded.at(3).id;
        // A rescan replaced the list: the first junk item is gone, a new one is first.
        std::vector<CleanupItem> next(loaded.rig.store->cleanupItems().begin() + 1,
                                      loaded.rig.store->cleanupItems().end());
        // The other items are copies and keep their ids. With Caches gone and Downloads in front,
        // Logs is again item 3 in the store, and category 2 on the page.
        next.insert(next.begin(), item(CleanerModule::systemJunk, QStringLiteral("Downloads"),
                                       {target("d", 5, false)}, true, false));
        loaded.load(next);
        // The open sheet follows the store by itself; it is not built again.
        QCOMPARE(categoryTitles(*sheet.model()), (QStringList{"Downloads", "Photos", "Logs", "Empty"}));
        // Still open although the list was replaced, because the sheet remembers ids and not
        // positions.
        QVERIFY(sheet.isExpanded(logs));
        QVERIFY(sheet.view()->isExpanded(sheet.model()->categoryIndex(2)));

        // The first row now belongs to Downloads. The tick must reach that item by its id and not
        // the one that was first when the sheet was opened.
        click(sheet, sheet.model()->categoryIndex(0));
        QVERIFY(loaded.at(0).isSelected && loaded.at(0).targets.isSelected(0));
        QVERIFY(!loaded.at(3).isSelected); // Logs untouched
    }

    void aCategoryOfManyPathsTicksAsOneWrite()
    {
        std::vector<FlaggedTarget> many;
        // Ticked by default, as is the item, so a single click on the header has to clear all
        // 5000.
        for (int n = 0; n < 5000; ++n)
            many.push_back(target(QString::number(n), 10));
        Loaded loaded({item(CleanerModule::systemJunk, QStringLiteral("Caches"), many),
                       item(CleanerModule::systemJunk, QStringLiteral("Logs"), {target("l", 1)})});
        CleanupDetailSheet sheet(loaded.store(), CleanerModule::systemJunk);
        sheet.show();
        QSignalSpy writes(&loaded.store(), &CleanerStore::selectionChanged);
        QSignalSpy changes(sheet.model(), &QAbstractItemModel::dataChanged);
        // A reset would make the view drop its expansion and current row, so a tick must be
        // reported through dataChanged alone.
        QSignalSpy resets(sheet.model(), &QAbstractItemModel::modelReset);
        const QModelIndex caches = sheet.model()->categoryIndex(0);
        click(sheet, caches);
        QCOMPARE(writes.size(), 1);
        QCOMPARE(resets.size(), 0);
        // The paths as one range, then that category's header: the other header is not touched.
        QCOMPARE(changes.size(), 2);
        // The first two arguments of dataChanged are the first and the last index of the range.
        // Rows 0 to 4999 in one signal keep a click from costing 5000 updates.
        QCOMPARE(changes[0][0].value<QModelIndex>().row(), 0);
        QCOMPARE(changes[0][1].value<QModelIndex>().row(), 4999);
        QCOMPARE(changes[1][0].value<QModelIndex>(), caches);
        QCOMPARE(caches.data(CleanupDetailModel::DetailTextRole).toString(), QStringLiteral("0/5000 个路径"));
        // The last row is checked in the model and in the store, so the whole range must have
        // changed and not just its beginning.
        QCOMPARE(checkState(sheet.model()->index(4999, 0, caches)), Qt::Unchecked);
        QVERIFY(!loaded.at(0).targets.isSelected(4999));
    }

    void returnCloses()
    {
        Loaded loaded(mixedItems());
        CleanupDetailSheet sheet(loaded.store(), CleanerModule::systemJunk);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QSignalSpy writes(&loaded.store(), &CleanerStore::selectionChanged);
        // The list has the focus, not a button, so this shows that Return still closes the sheet
        // when the tree view receives the key first.
        sheet.view()->setFocus();
        QTest::keyClick(sheet.view(), Qt::Key_Return);
        QVERIFY(!sheet.isVisible());
        // Unlike Space, Return must not tick the current row on its way out.
        QCOMPARE(writes.size(), 0);
    }

    void theRightColumnStaysInsideTheList_data()
    {
        QTest::addColumn<AppLanguage>("language");
        // Labels differ in width between the languages, and the right column has to fit with both.
        QTest::newRow("Chinese") << AppLanguage::chinese;
        QTest::newRow("English") << AppLanguage::english;
    }
    void theRightColumnStaysInsideTheList()
    {
        QFETCH(AppLanguage, language);
        L::setCurrent(language);
        std::vector<CleanupItem> items = mixedItems();
        // Title and file name are made far longer than the list is wide, so they must be cut off
        // and must not push the right column out. The path list is replaced by an edited copy, not
        // changed in place.
        items[0].title = QString(QStringLiteral("A very long category title ")).repeated(6);
        items[0].targets = withEditedRecord(items[0].targets, 0, [](CleanupTarget& target) {
            target.name = QString(QStringLiteral("long-file-name-")).repeated(12);
        });
        Loaded loaded(items, candidates(8));
        CleanupDetailSheet sheet(loaded.store(), CleanerModule::smartScan);
        sheet.show();
        QTreeView* view = sheet.view();
        // The last position the right column may reach: the visible width less the delegate's
        // margin. Measuring the viewport leaves out a scroll bar, which the view's own width would
        // include.
        const int right = view->viewport()->width() - CleanupDetailDelegate::margin;
        const QModelIndex caches = sheet.model()->categoryIndex(0);
        for (const QModelIndex& index : {caches, sheet.model()->index(0, 0, caches)}) {
            view->scrollTo(index);
            const QRect row = view->visualRect(index);
            // A row wider than the viewport would mean that the long text had stretched the column
            // and made the list scroll sideways.
            QCOMPARE(row.width(), view->viewport()->width());
            // QRect::right() is the last pixel inside the rectangle, so with the + 1 the button
            // may touch the limit but not pass it.
            QVERIFY(sheet.delegate()->revealRect(row).right() < right + 1);
        }
        // The reveal button answers where it is drawn.
        const QRect reveal =
            sheet.delegate()->revealRect(view->visualRect(sheet.model()->index(0, 0, caches)));
        // The loop ended by scrolling to this path, so it is in view, and its button must lie
        // wholly inside the viewport to be clicked.
        QVERIFY(view->viewport()->rect().contains(reveal));
    }
};

QTEST_MAIN(CleanupDetailSheetTest)
#include "CleanupDetailSheetTest.moc"
