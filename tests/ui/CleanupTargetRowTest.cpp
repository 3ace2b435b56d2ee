/*
 * Checks a cleanup target row as a widget: what it shows, what its check box writes back and what
 * its reveal button opens. Each test wraps a sample target in a BoundValue, builds the row on its
 * binding, and looks up the row's children by object name. The results are compared with the
 * target's value, the writes recorded by the binding, or the folders recorded by the workspace.
 * The row's second constructor argument decides whether the check box can be used.
 */
#include "ui/components/CleanupTargetRow.h"

#include "engine/Localization.h"
#include "support/BoundValue.h"
#include "support/RowFixtures.h"
#include "support/StoreFixtures.h"
#include "ui/components/ElidedLabel.h"
#include "ui/components/IconTile.h"
#include "ui/components/PlainIconButton.h"
#include "ui/components/Workspace.h"

#include <QCheckBox>
#include <QLabel>
#include <QtTest>

namespace {
// Returns "<missing>" when there is no such label, so a renamed or dropped child shows up as a
// readable mismatch instead of a null access.
QString labelText(const QWidget& row, const char* name)
{
    auto* label = row.findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<missing>");
}
QCheckBox* checkBox(const QWidget& row)
{
    return row.findChild<QCheckBox*>(QStringLiteral("targetCheckBox"));
}
} // namespace

class CleanupTargetRowTest : public QObject
{
    Q_OBJECT

    static CleanupTarget sample(bool selected)
    {
        CleanupTarget target = fixtures::target(QStringLiteral("Caches"), 2'500'000, selected);
        // The reveal test expects this path's parent folder, so the two have to change together.
        target.url = "/home/someone/Library/Caches";
        target.location = QStringLiteral("~/Library");
        target.files = 42;
        // Ready-made text that the row shows as it stands; hence the English data row still
        // expects "42 files · 3 天前".
        target.modified = QStringLiteral("3 天前");
        return target;
    }

private slots:
    // The language outlives a single test, and the last data row leaves it on English.
    void cleanupTestCase() { L::setCurrent(AppLanguage::chinese); }

    void showsTheTargetsOwnFigures_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("help");
        QTest::newRow("chinese") << false << true << QStringLiteral("42 文件 · 3 天前")
                                 << QStringLiteral("在 Finder 中显示");
        QTest::newRow("english, not selected")
            << true << false << QStringLiteral("42 files · 3 天前") << QStringLiteral("Show in Finder");
    }

    void showsTheTargetsOwnFigures()
    {
        QFETCH(bool, english);
        QFETCH(bool, selected);
        QFETCH(QString, count);
        QFETCH(QString, help);
        // Set before the row is built, so that its texts are made in this data row's language.
        L::setCurrent(english ? AppLanguage::english : AppLanguage::chinese);
        BoundValue<CleanupTarget> target(sample(selected));
        CleanupTargetRow row(target.binding(), true);
        QCOMPARE(row.findChild<ElidedLabel*>(QStringLiteral("name"))->text(), QStringLiteral("Caches"));
        QCOMPARE(row.findChild<ElidedLabel*>(QStringLiteral("location"))->text(),
                 QStringLiteral("~/Library"));
        QCOMPARE(labelText(row, "size"), formattedBytes(2'500'000));
        QCOMPARE(labelText(row, "count"), count);
        QCOMPARE(row.findChild<PlainIconButton*>(QStringLiteral("revealButton"))->toolTip(), help);
        QCOMPARE(row.findChild<IconTile*>(QStringLiteral("iconTile"))->symbol(), QStringLiteral("doc"));
        QCOMPARE(checkBox(row)->isChecked(), selected);
    }

    void tickingWritesOnlyTheTargetsFlag()
    {
        BoundValue<CleanupTarget> target(sample(true));
        CleanupTargetRow row(target.binding(), true);
        row.show();
        QTest::mouseClick(checkBox(row), Qt::LeftButton);
        // One click gives exactly one write. The binding carries the whole target, so the name and
        // the bytes are checked for having come through unchanged.
        QCOMPARE(target.writes.size(), size_t(1));
        QVERIFY(!target.value.isSelected);
        QCOMPARE(target.value.name, QStringLiteral("Caches"));
        QCOMPARE(target.value.bytes, int64_t(2'500'000));
        QVERIFY(!checkBox(row)->isChecked());
        // The figures stay the target's own.
        QCOMPARE(labelText(row, "size"), formattedBytes(2'500'000));
    }

    void disabledCheckboxStillRevealsTheTarget()
    {
        // Has to exist before the click, whose folder it records.
        RecordedWorkspace workspace;
        BoundValue<CleanupTarget> target(sample(true));
        CleanupTargetRow row(target.binding(), false);
        row.show();
        QVERIFY(!checkBox(row)->isEnabled());
        // Qt delivers no click to a disabled widget, so neither the flag nor the list of writes
        // may change.
        QTest::mouseClick(checkBox(row), Qt::LeftButton);
        QVERIFY(target.writes.empty());
        QVERIFY(target.value.isSelected);

        QTest::mouseClick(row.findChild<PlainIconButton*>(QStringLiteral("revealButton")), Qt::LeftButton);
        QCOMPARE(workspace.opened.size(), size_t(1));
        // The containing folder is opened, not the target: ".../Library/Caches" gives
        // ".../Library".
        QCOMPARE(workspace.opened.front(), Workspace::fileUrl("/home/someone/Library"));
        QVERIFY(target.writes.empty());
    }

    void longNameAndLocationStayOnOneLine()
    {
        CleanupTarget value = sample(true);
        value.name = QString(200, QLatin1Char('n'));
        value.location = QString(200, QLatin1Char('l'));
        BoundValue<CleanupTarget> target(value);
        CleanupTargetRow row(target.binding(), true);
        // Two texts of 200 characters cannot fit into 400 pixels, so both have to be shortened.
        row.resize(400, row.sizeHint().height());
        row.show();
        QVERIFY(row.findChild<ElidedLabel*>(QStringLiteral("name"))->isElided());
        QVERIFY(row.findChild<ElidedLabel*>(QStringLiteral("location"))->isElided());
        auto* count = row.findChild<QLabel*>(QStringLiteral("count"));
        // The count keeps its full width; the two elided labels give way instead.
        QCOMPARE(count->width(), count->sizeHint().width());
    }
};

QTEST_MAIN(CleanupTargetRowTest)
#include "CleanupTargetRowTest.moc"
