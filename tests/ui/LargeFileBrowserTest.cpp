/*
 * Checks which files the large-file browser lists, in what order, and what its buttons and pickers
 * change. Browser fixes the clock before it builds the store, and largeFile() counts ages back
 * from the same instant, so the age filters give the same result on any day. shownTitles() asks
 * the filter function directly, while rowIndices() reads the rows of a built panel. The chosen
 * filters live in the window state, so they can be set before a panel exists and outlast it.
 */
#include "ui/main_window/LargeFileBrowser.h"

#include "engine/Localization.h"
#include "platform/Services.h"
#include "state/CleanerStore.h"
#include "support/LayoutOrder.h"
#include "support/PanelRig.h"
#include "ui/main_window/FittingRow.h"
#include "ui/main_window/ItemRowSet.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/SegmentedPicker.h"
#include "ui/main_window/WindowState.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// Any fixed instant would do, since ages are only ever measured back from it.
const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
// 64 bits wide because the sizes need it: 3 * GB is already more than a 32-bit int can hold.
constexpr int64_t GB = 1'000'000'000;
// In seconds, to fit addSecs().
constexpr qint64 day = 86'400;

platform::Services fixedClock()
{
    // Starts from a copy of the current services, so that only the clock differs. The lambda needs
    // no capture, as now has static storage.
    platform::Services services = platform::services();
    services.now = [] { return now; };
    return services;
}

// A large-file item: one target, the file, modified the given number of days ago.
CleanupItem largeFile(const char* name, int64_t bytes, qint64 daysAgo, bool selected = false)
{
    FlaggedTarget file = fixtures::target(QString::fromUtf8(name), bytes, selected);
    file.record.url = std::filesystem::path("/home/u/Downloads") / name;
    // For 100 days this goes back 100 * 86,400 = 8,640,000 seconds from now.
    file.record.modifiedAt = now.addSecs(-daysAgo * day);
    // The flag goes to the item as well as to its one target, so the two agree from the start, as
    // selection() expects.
    return fixtures::item(CleanerModule::largeFiles, QString::fromUtf8(name), {file}, true, selected);
}

// Member order matters. The clock is replaced before PanelRig is built and restored after it is
// gone, and the references below bind to parts of panels, which must exist by then.
struct Browser
{
    platform::ScopedServices clock{fixedClock()};
    PanelRig panels;
    StoreRig& rig = panels.rig;
    WindowState& state = panels.state;
    PanelContext& context = panels.context;

    void show(std::vector<CleanupItem> items)
    {
        const size_t count = items.size();
        panels.load(CleanerModule::smartScan, std::move(items));
        QCOMPARE(rig.store->cleanupItems().size(), count);
    }

    // Needs no panel: it passes the state's filters and the fixed now to the static filter
    // function and keeps the order that comes back.
    std::vector<QString> shownTitles() const
    {
        std::vector<QString> titles;
        for (const int index :
             LargeFileBrowser::filteredIndices(*rig.store, state.largeFileKind(), state.largeFileAge(), now))
            titles.push_back(rig.store->cleanupItems()[size_t(index)].title);
        return titles;
    }

    // Title → whether the item and all its targets are selected (and "mixed" never happens).
    std::map<QString, bool> selection() const
    {
        // Keyed by title, so two items with the same title would fall into one entry; those of
        // mixed() are all different.
        std::map<QString, bool> result;
        for (const auto& item : rig.store->cleanupItems()) {
            // A warning and not QCOMPARE, whose plain return does not fit a function with a
            // result; init() turns the warning into a failure. An item without targets has nothing
            // to compare.
            for (size_t t = 0; t < item.targets.size(); ++t)
                if (item.targets.isSelected(t) != item.isSelected)
                    qWarning() << item.title << "has a target that differs from the item";
            result[item.title] = item.isSelected;
        }
        return result;
    }
};

// The indices of the items whose rows the browser shows, top to bottom.
std::vector<int> rowIndices(const LargeFileBrowser& panel)
{
    std::vector<int> indices;
    const ItemRowSet& set = panel.rows();
    // Gives a row's slot in the set, or -1 for any other widget, so that the walk over the layout
    // picks out rows only.
    const auto position = [&set](const QWidget* widget) {
        for (size_t i = 0; i < set.size(); ++i)
            if (set.row(i) == widget)
                return int(i);
        return -1;
    };
    for (const QWidget* widget :
         inLayoutOrder<QWidget>(panel, [&](const QWidget* w) { return position(w) >= 0; }))
        indices.push_back(set.indices()[size_t(position(widget))]);
    return indices;
}

} // namespace

class LargeFileBrowserTest : public QObject
{
    Q_OBJECT

    // 0 a 3 GB film of 100 days, 1 a 5 GB film of last week, 2 a 4 GB archive, 3 another module's item,
    // 4 a large-file item without targets, 5 a 3 GB archive of 100 days (same size as 0).
    static std::vector<CleanupItem> mixed()
    {
        // Both items that must stay out are larger than every real file, "ghost" with 9 GB and
        // "caches" with 6 GB. If either slipped through, it would stand first in the list.
        CleanupItem noTarget = fixtures::item(CleanerModule::largeFiles, "ghost", {}, true, false);
        noTarget.bytes = 9 * GB;
        return {largeFile("old.mov", 3 * GB, 100),
                largeFile("new.mov", 5 * GB, 6),
                largeFile("backup.zip", 4 * GB, 40),
                fixtures::item(CleanerModule::systemJunk, "caches",
                               {fixtures::target("cache", 6 * GB, false)}, true, false),
                noTarget,
                largeFile("photos.tar.gz", 3 * GB, 100)};
    }

private slots:
    // Qt Test forgets this setting at the end of each test function, so it is made again before
    // each one. The pattern has to match the text that selection() logs.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("differs from the item"))); }
    void cleanup() { L::setCurrent(AppLanguage::chinese); }

    void filtersNarrowAndSortTheFiles()
    {
        Browser browser;
        browser.show(mixed());
        // Largest first; the two of 3 GB keep the store's order; no other module, no item without a file.
        QCOMPARE(browser.shownTitles(),
                 (std::vector<QString>{"new.mov", "backup.zip", "old.mov", "photos.tar.gz"}));
        // Both .mov files pass, still with 5 GB before 3 GB.
        browser.state.setLargeFileKind(LargeFileKindFilter::videos);
        QCOMPARE(browser.shownTitles(), (std::vector<QString>{"new.mov", "old.mov"}));
        // The age narrows what the kind has let through: new.mov is 6 days old and drops out, and
        // photos.tar.gz, though 100 days old, is still no video.
        browser.state.setLargeFileAge(LargeFileAgeFilter::ninetyDays);
        QCOMPARE(browser.shownTitles(), std::vector<QString>{"old.mov"});

        L::setCurrent(AppLanguage::english);
        LargeFileBrowser panel(browser.context, nullptr);
        // 0 is the store index of old.mov, not its position in the list.
        QCOMPARE(rowIndices(panel), std::vector<int>{0});
        // A single file takes the singular form.
        QCOMPARE(panel.findChild<QLabel*>(QStringLiteral("panelCount"))->text(), QStringLiteral("1 result"));
        QCOMPARE(panel.titleLabel()->text(), QStringLiteral("Large Files"));
    }

    // The buttons touch exactly the files shown: hidden files, other modules and items without a file stay.
    void selectionFollowsTheFilter()
    {
        Browser browser;
        auto items = mixed();
        browser.show(items);
        // backup.zip and photos.tar.gz pass, so a double ending such as .tar.gz counts as an
        // archive too.
        browser.state.setLargeFileKind(LargeFileKindFilter::archives);
        auto panel = std::make_unique<LargeFileBrowser>(browser.context, nullptr);
        panel->findChild<QPushButton*>(QStringLiteral("selectAllInFilter"))->click();
        const std::map<QString, bool> archivesOnly{{"old.mov", false},   {"new.mov", false},
                                                   {"backup.zip", true}, {"caches", false},
                                                   {"ghost", false},     {"photos.tar.gz", true}};
        QCOMPARE(browser.selection(), archivesOnly);

        // The filter is read at the click, not when the card was built.
        browser.state.setLargeFileKind(LargeFileKindFilter::all);
        // The same panel is clicked again after the change. old.mov can only become selected if
        // the button asks for the filter now.
        panel->findChild<QPushButton*>(QStringLiteral("selectAllInFilter"))->click();
        QVERIFY(browser.selection().at("old.mov"));
        panel.reset();

        // Item 3 is "caches", of another module. It is ticked here so that the deselect button has
        // something it must leave alone.
        browser.rig.store->setItemSelected(browser.rig.store->cleanupItems()[3].id, true);
        LargeFileBrowser all(browser.context, nullptr);
        all.findChild<QPushButton*>(QStringLiteral("deselectAllInFilter"))->click();
        const std::map<QString, bool> cleared{{"old.mov", false},    {"new.mov", false},
                                              {"backup.zip", false}, {"caches", true},
                                              {"ghost", false},      {"photos.tar.gz", false}};
        QCOMPARE(browser.selection(), cleared);
    }

    // Nothing passes: the count reads 0, the body is the empty state, and the buttons change nothing.
    void emptyFilterChangesNothing()
    {
        Browser browser;
        auto items = mixed();
        // Item and target are set together, or selection() would warn and fail the test.
        items[0].isSelected = true;
        items[0].targets.setSelected(0, true);
        browser.show(items);
        browser.state.setLargeFileKind(LargeFileKindFilter::installers);
        LargeFileBrowser panel(browser.context, nullptr);
        QVERIFY(rowIndices(panel).empty());
        // No language is set here, so the texts are the Chinese ones that cleanup() restores.
        QCOMPARE(panel.findChild<QLabel*>(QStringLiteral("panelCount"))->text(), QStringLiteral("0 个结果"));
        const auto labels = panel.findChildren<QLabel*>();
        QVERIFY(std::any_of(labels.begin(), labels.end(),
                            [](const QLabel* label) { return label->text() == QStringLiteral("暂无结果"); }));
        QSignalSpy announced(browser.rig.store.get(), &CleanerStore::selectionChanged);
        panel.findChild<QPushButton*>(QStringLiteral("selectAllInFilter"))->click();
        panel.findChild<QPushButton*>(QStringLiteral("deselectAllInFilter"))->click();
        // Both clicks had no files to act on, so the store announces nothing at all, not even an
        // empty change.
        QCOMPARE(announced.count(), 0);
        // old.mov is hidden by the filter, so the deselect button has left it ticked.
        QVERIFY(browser.selection().at("old.mov"));
    }

    // The segments show the chosen filters, in order and in the current language, and a pick changes the
    // window's filter, never a selection.
    void pickersSetTheWindowsFilters()
    {
        Browser browser;
        browser.show(mixed());
        // Set before the panel is built, so the picker has to start on it: index 2 of "Any time",
        // "7+ days", "30+ days", "90+ days".
        browser.state.setLargeFileAge(LargeFileAgeFilter::thirtyDays);
        L::setCurrent(AppLanguage::english);
        LargeFileBrowser panel(browser.context, nullptr);
        auto* kinds = panel.findChild<SegmentedPicker*>(QStringLiteral("largeFileKindPicker"));
        auto* ages = panel.findChild<SegmentedPicker*>(QStringLiteral("largeFileAgePicker"));
        // Checked here because the lines below use both pointers straight away.
        QVERIFY(kinds && ages);
        QStringList kindTitles, ageTitles;
        for (int i = 0; i < 7; ++i)
            kindTitles << kinds->segment(i)->text();
        for (int i = 0; i < 4; ++i)
            ageTitles << ages->segment(i)->text();
        QCOMPARE(kindTitles,
                 QStringList({"All", "Installers", "Archives", "Videos", "Images", "Documents", "Other"}));
        QCOMPARE(ageTitles, QStringList({"Any time", "7+ days", "30+ days", "90+ days"}));
        QCOMPARE(kinds->chosen(), 0);
        QCOMPARE(ages->chosen(), 2);

        const auto before = browser.selection();
        // Segment 6 is "Other" and segment 3 of the ages is "90+ days"; the filters checked below
        // follow from these positions.
        kinds->segment(6)->click();
        ages->segment(3)->click();
        QCOMPARE(browser.state.largeFileKind(), LargeFileKindFilter::other);
        QCOMPARE(browser.state.largeFileAge(), LargeFileAgeFilter::ninetyDays);
        QCOMPARE(browser.selection(), before);
    }

    // Side by side while it fits, stacked once it does not.
    void narrowCardStacksItsControls()
    {
        Browser browser;
        browser.show(mixed());
        LargeFileBrowser panel(browser.context, nullptr);
        auto* filters = panel.findChild<FittingRow*>(QStringLiteral("largeFileFilters"));
        auto* selection = panel.findChild<FittingRow*>(QStringLiteral("largeFileSelection"));
        auto* kinds = panel.findChild<SegmentedPicker*>(QStringLiteral("largeFileKindPicker"));
        auto* ages = panel.findChild<SegmentedPicker*>(QStringLiteral("largeFileAgePicker"));
        auto* selectAll = panel.findChild<QPushButton*>(QStringLiteral("selectAllInFilter"));
        auto* deselectAll = panel.findChild<QPushButton*>(QStringLiteral("deselectAllInFilter"));

        panel.resize(1200, panel.heightForWidth(1200));
        panel.show();
        // Positions and widths are final only once the window is laid out and on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(filters->isSideBySide());
        QVERIFY(selection->isSideBySide());
        QCOMPARE(ages->width(), 280);
        // An equal y means that both controls stand on one line; the stacked case below looks for
        // a larger one.
        QCOMPARE(ages->y(), kinds->y());
        QCOMPARE(deselectAll->y(), selectAll->y());
        QCOMPARE(selectAll->x(), 0);

        L::setCurrent(AppLanguage::english);
        LargeFileBrowser english(browser.context, nullptr);
        english.resize(1200, english.heightForWidth(1200));
        english.show();
        // The pointers now move to the second panel; the first one stays wide and is not looked at
        // again.
        filters = english.findChild<FittingRow*>(QStringLiteral("largeFileFilters"));
        selection = english.findChild<FittingRow*>(QStringLiteral("largeFileSelection"));
        kinds = english.findChild<SegmentedPicker*>(QStringLiteral("largeFileKindPicker"));
        ages = english.findChild<SegmentedPicker*>(QStringLiteral("largeFileAgePicker"));
        selectAll = english.findChild<QPushButton*>(QStringLiteral("selectAllInFilter"));
        deselectAll = english.findChild<QPushButton*>(QStringLiteral("deselectAllInFilter"));
        // Narrowed after it was laid out wide, so the switch to stacking is tested on a live
        // panel.
        english.resize(300, english.heightForWidth(300));
        // The new layout may arrive with later events, so these checks are repeated until they
        // hold or time out.
        QTRY_VERIFY(!filters->isSideBySide());
        QTRY_VERIFY(!selection->isSideBySide());
        QTRY_VERIFY(ages->y() > kinds->y());
        QTRY_VERIFY(deselectAll->y() > selectAll->y());
        QCOMPARE(deselectAll->x(), 0); // leading
        // The row must have taken the height its stacked form asks for; with the height of a
        // single line the lower control would be cut off.
        QCOMPARE(filters->height(), filters->heightForWidth(filters->width()));
        // right() is x + width - 1, so a picker 100 wide at x 0 ends at 99 and just fits a row of
        // 100.
        QVERIFY(kinds->geometry().right() < filters->width());
    }
};

QTEST_MAIN(LargeFileBrowserTest)
#include "LargeFileBrowserTest.moc"
