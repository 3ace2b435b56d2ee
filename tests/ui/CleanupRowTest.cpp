/*
 * Checks one cleanup row: its figures, its checkbox, the preview label and how long texts are laid
 * out. Most tests keep the item in an ItemOwner, give the row the owner's onSelect() as its
 * callback and then call follow(row), so a click travels from the checkbox to the owner's item and
 * back to the row's look. The tests read both ends, the item's flags and the row's children. The
 * last test closes the same loop through a CleanerStore, wired by hand. The interface language is
 * shared and is reset before each run.
 */
#include "ui/components/CleanupRow.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "support/ItemOwner.h"
#include "support/RowFixtures.h"
#include "support/StoreFixtures.h"
#include "ui/components/ElidedLabel.h"
#include "ui/components/SymbolLabel.h"
#include "ui/components/Theme.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

using Flags = std::vector<bool>;
// Lets a list of flags travel through the data tables; each bool stands for one target of the
// item, in order.
Q_DECLARE_METATYPE(Flags)

namespace {
// The row mixes both label classes, for example QLabel for the size and ElidedLabel for the title,
// so both are tried. The marker text for a missing label cannot be mistaken for one that is
// present but empty.
QString labelText(const QWidget& row, const char* name)
{
    if (auto* label = row.findChild<QLabel*>(QLatin1String(name)))
        return label->text();
    auto* text = row.findChild<ElidedLabel*>(QLatin1String(name));
    return text ? text->text() : QStringLiteral("<missing>");
}
// The row owns the box, so the pointer is good only while the row lives; it is null if there is no
// such child.
QCheckBox* checkBox(const QWidget& row)
{
    return row.findChild<QCheckBox*>(QStringLiteral("selectionCheckBox"));
}
} // namespace

class CleanupRowTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { L::setCurrent(AppLanguage::chinese); }
    // init() covers only the start of a run; this sets the language back after the last one.
    void cleanupTestCase() { L::setCurrent(AppLanguage::chinese); }

    // Figures follow the item's own flag; the selected ones count only selected targets.
    void figures_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("cleanable");
        QTest::addColumn<Flags>("targets");
        QTest::addColumn<int64_t>("bytes");
        QTest::addColumn<QString>("count");

        QTest::newRow("unselected shows the totals") << false << false << true << Flags{true, false, true}
                                                     << int64_t(3000) << QStringLiteral("3 个文件");
        QTest::newRow("selected shows the selected part") << false << true << true << Flags{true, false, true}
                                                          << int64_t(2000) << QStringLiteral("2 个已选");
        // With the item's flag on and no target selected, the row must show zero and not fall back
        // to the totals.
        QTest::newRow("selected without selected targets")
            << false << true << true << Flags{false, false} << int64_t(0) << QStringLiteral("0 个已选");
        // The target's own flag is on, but an item that cannot be cleaned has nothing that counts
        // as selected, so 1000 bytes become 0.
        QTest::newRow("selected but not cleanable")
            << false << true << false << Flags{true} << int64_t(0) << QStringLiteral("0 个已选");
        QTest::newRow("english totals")
            << true << false << true << Flags{true, true} << int64_t(2000) << QStringLiteral("2 files");
        QTest::newRow("english selected")
            << true << true << true << Flags{true, false} << int64_t(1000) << QStringLiteral("1 selected");
    }

    void figures()
    {
        QFETCH(bool, english);
        QFETCH(bool, selected);
        QFETCH(bool, cleanable);
        QFETCH(Flags, targets);
        QFETCH(int64_t, bytes);
        QFETCH(QString, count);
        L::setCurrent(english ? AppLanguage::english : AppLanguage::chinese);
        ItemOwner item(fixtures::itemWithTargets(selected, targets, cleanable));
        CleanupRow row(item.value, item.onSelect());
        item.follow(row);
        QCOMPARE(labelText(row, "size"), formattedBytes(bytes));
        QCOMPARE(labelText(row, "count"), count);
        QCOMPARE(labelText(row, "title"), QStringLiteral("Item"));
        QCOMPARE(row.findChild<ElidedLabel*>(QStringLiteral("description"))->text(),
                 QStringLiteral("about Item"));
        // The selected look goes with the item's flag, whatever the checkbox shows.
        QCOMPARE(row.fillOpacity(), selected ? 0.62 : 0.34);
        QCOMPARE(row.outline(),
                 selected ? Theme::withAlpha(Theme::color(Tint::blue), 0.28) : Theme::blLine());
        // Building the row and filling its checkbox must not be taken for a click: no selection
        // command may have been sent by now.
        QVERIFY(item.commands.empty());
    }

    void tickingAndUntickingReachEveryTarget()
    {
        // One of three targets is selected while the item is not, so the box starts empty. The
        // first click must then tick everything and not just flip single targets.
        ItemOwner item(fixtures::itemWithTargets(false, {true, false, false}));
        CleanupRow row(item.value, item.onSelect());
        item.follow(row);
        row.show();
        QVERIFY(!checkBox(row)->isChecked());

        QTest::mouseClick(checkBox(row), Qt::LeftButton);
        QVERIFY(item.value.isSelected);
        QCOMPARE(fixtures::targetFlags(item.value), Flags({true, true, true}));
        QVERIFY(checkBox(row)->isChecked());
        QCOMPARE(row.fillOpacity(), 0.62);
        QCOMPARE(labelText(row, "count"), QStringLiteral("3 个已选"));

        QTest::mouseClick(checkBox(row), Qt::LeftButton);
        QVERIFY(!item.value.isSelected);
        QCOMPARE(fixtures::targetFlags(item.value), Flags({false, false, false}));
        QCOMPARE(row.fillOpacity(), 0.34);
        // Unticking returns to the totals, "3 files", and not to "0 selected", because the wording
        // follows the item's flag.
        QCOMPARE(labelText(row, "count"), QStringLiteral("3 个文件"));
    }

    // Here the item's flag and the box disagree: the fill is that of a selected item while the box
    // is empty. The click has to follow the box and select all targets; flipping the item's flag
    // would turn the item off instead.
    void selectedItemWithoutSelectedTargetsShowsAnEmptyBoxAndTicksThemAll()
    {
        ItemOwner item(fixtures::itemWithTargets(true, {false, false}));
        CleanupRow row(item.value, item.onSelect());
        item.follow(row);
        row.show();
        QVERIFY(!checkBox(row)->isChecked());
        QCOMPARE(row.fillOpacity(), 0.62);
        QTest::mouseClick(checkBox(row), Qt::LeftButton);
        QCOMPARE(fixtures::targetFlags(item.value), Flags({true, true}));
        QVERIFY(checkBox(row)->isChecked());
    }

    void itemThatCanOnlyBePreviewed_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("chinese") << false;
        QTest::newRow("english") << true;
    }

    void itemThatCanOnlyBePreviewed()
    {
        QFETCH(bool, english);
        L::setCurrent(english ? AppLanguage::english : AppLanguage::chinese);
        // The target is selected but the item is not cleanable, so a live checkbox would have
        // something to send. The click below must be swallowed by the disabled box.
        ItemOwner item(fixtures::itemWithTargets(false, {true}, false));
        CleanupRow row(item.value, item.onSelect());
        item.follow(row);
        row.show();
        auto* lock = row.findChild<SymbolLabel*>(QStringLiteral("previewLabel"));
        QVERIFY(lock->isVisible());
        QCOMPARE(lock->text(), english ? QStringLiteral("Preview") : QStringLiteral("预览"));
        QCOMPARE(lock->symbol(), QStringLiteral("lock"));
        QVERIFY(!checkBox(row)->isEnabled());
        QTest::mouseClick(checkBox(row), Qt::LeftButton);
        QVERIFY(item.commands.empty());
    }

    void cleanableItemHasNoLockLabel()
    {
        ItemOwner item(fixtures::itemWithTargets(false, {true}));
        CleanupRow row(item.value, item.onSelect());
        item.follow(row);
        // Children of a hidden window report isVisible() as false, so without this call the check
        // for the absent lock label would pass whatever the row does. The label itself exists in
        // both kinds of row and is only hidden here.
        row.show();
        QVERIFY(!row.findChild<SymbolLabel*>(QStringLiteral("previewLabel"))->isVisible());
        QVERIFY(checkBox(row)->isEnabled());
    }

    // The description gives way in a narrow card; the title and the figures do not.
    void longDescriptionStaysOnOneLine()
    {
        CleanupItem value = fixtures::itemWithTargets(false, {true});
        // Too long for the width of 420 used below and with a line break inside, so both ways of
        // spilling onto a second line are tried at once.
        value.description = QString(300, QLatin1Char('x')) + QStringLiteral("\nsecond line");
        ItemOwner item(value);
        CleanupRow row(item.value, item.onSelect());
        item.follow(row);
        row.resize(420, row.sizeHint().height());
        row.show();
        auto* description = row.findChild<ElidedLabel*>(QStringLiteral("description"));
        QVERIFY(description->isElided());
        QVERIFY(!description->shownText().contains(QLatin1Char('\n')));
        QVERIFY(description->geometry().right() <
                row.findChild<QLabel*>(QStringLiteral("size"))->geometry().left());
        // The height of exactly one text line shows that the label did not grow for the line
        // break.
        QCOMPARE(description->height(), description->fontMetrics().height());
    }

    // Placed in a list at a width, as the pages place it: a title that fits stays whole on one line, a
    // longer one wraps at spaces and pushes the description down instead of covering it.
    void titleLayoutAtAWidth_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("lines");
        QTest::newRow("short") << QStringLiteral("Slack") << 600 << 1;
        QTest::newRow("Chinese") << QStringLiteral("选中但无路径") << 600 << 1;
        QTest::newRow("hyphen in a wide card") << QStringLiteral("raw-photo.png") << 900 << 1;
        QTest::newRow("long in a narrow card")
            << QStringLiteral("A rather long title of an item that cannot fit on one line of the card") << 420
            << 3;
    }
    void titleLayoutAtAWidth()
    {
        QFETCH(QString, title);
        QFETCH(int, width);
        QFETCH(int, lines);
        CleanupItem value = fixtures::itemWithTargets(false, {true});
        value.title = title;
        ItemOwner item(value);
        QWidget list;
        auto* layout = new QVBoxLayout(&list);
        layout->setContentsMargins(0, 0, 0, 0);
        // The list is the parent and deletes the row and the layout when it goes out of scope.
        auto* row = new CleanupRow(item.value, item.onSelect(), &list);
        layout->addWidget(row);
        // Takes up what is left of the list's height of 400, so the row is not stretched to fill
        // it.
        layout->addStretch(1);
        list.resize(width, 400);
        list.show();
        // The height depends on how the title wraps, which depends on the width, so it is taken
        // after the list has been sized and shown. The posted events are then delivered to settle
        // the layout before any position is read.
        row->setFixedHeight(row->sizeHint().height());
        QCoreApplication::sendPostedEvents();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        auto* shown = row->findChild<ElidedLabel*>(QStringLiteral("title"));
        auto* description = row->findChild<ElidedLabel*>(QStringLiteral("description"));
        const ElidedLabel::Fitting fitting = shown->fitting();
        QVERIFY2(lines == 1 ? fitting.lines.size() == 1 : fitting.lines.size() >= 2,
                 qPrintable(fitting.lines.join(QLatin1Char('|'))));
        QVERIFY(!fitting.isCut);
        // Joined again, the lines must give the whole title. Spaces are left out on both sides
        // because a wrap may swallow the one it breaks at.
        QCOMPARE(fitting.lines.join(QString()).remove(QLatin1Char(' ')),
                 QString(title).remove(QLatin1Char(' ')));
        // Every line fits the label, and the label ends above the description.
        QVERIFY(shown->height() >= shown->heightForWidth(shown->width()));
        // Both points are mapped to the row so that they can be compared wherever the labels sit
        // inside it.
        QVERIFY(shown->mapTo(row, QPoint(0, shown->height())).y() <= description->mapTo(row, QPoint()).y());
        // A hyphen at the end of a line is accepted only after a space: "a -" passes, while "raw-"
        // would mean that a word was split.
        if (lines > 1)
            for (const QString& line : fitting.lines)
                QVERIFY2(!line.endsWith(QLatin1Char('-')) || line.endsWith(QStringLiteral(" -")),
                         qPrintable(line));
    }

    // Through the store's command by identifier, as the item lists wire it: the store holds the new flags.
    void writesReachTheStore()
    {
        StoreRig rig;
        CleanupItem value = fixtures::itemWithTargets(false, {false, true});
        // The scan is replaced by one that returns a single item with one of its two targets
        // selected. The lambda keeps its own copy of that item.
        rig.fake.onScan = [value](CleanerModule, const StoreEngine::Progress&) {
            ScanSnapshot snapshot{};
            snapshot.cleanupItems = {value};
            return snapshot;
        };
        rig.scanNow(CleanerModule::systemJunk);
        QCOMPARE(rig.store->cleanupItems().size(), size_t(1));
        int announced = 0;
        connect(rig.store.get(), &CleanerStore::selectionChanged, this, [&] { ++announced; });

        CleanerStore& store = *rig.store;
        // Copied out of the store, so the callback can name the item without holding a reference
        // into the store's list.
        const Identifier id = store.cleanupItems().front().id;
        CleanupRow row(store.cleanupItems().front(),
                       [&](bool selected) { return store.setItemSelected(id, selected); });
        // Closes the loop: a click calls setItemSelected, the store announces the change, and the
        // row is refilled from what the store now holds. With the row as context object the
        // connection ends when the row is destroyed.
        connect(&store, &CleanerStore::selectionChanged, &row,
                [&] { row.setItem(store.cleanupItems().front()); });
        row.show();
        QTest::mouseClick(checkBox(row), Qt::LeftButton);
        const CleanupItem& stored = rig.store->cleanupItems().front();
        QVERIFY(stored.isSelected);
        QCOMPARE(fixtures::targetFlags(stored), Flags({true, true}));
        QVERIFY(announced >= 1);
        // Both targets at 1000 bytes each, so the one that was off before the click is included.
        QCOMPARE(rig.store->selectedBytes(CleanerModule::systemJunk), int64_t(2000));
        QVERIFY(checkBox(row)->isChecked());
    }
};

QTEST_MAIN(CleanupRowTest)
#include "CleanupRowTest.moc"
