/*
 * Builds single large-file rows from a fixture item and checks what they show, how they react to
 * clicks and whether they keep their layout when squeezed. An ItemOwner holds the item and
 * supplies the selection callback; follow() ties it to the row, so a click can travel from the
 * checkbox to the item and back into the row's look. Clicks that open something are caught by a
 * RecordedWorkspace, which has to exist before the click. Language is global, so init() sets
 * Chinese before each test function and tests that need English switch afterwards.
 */
#include "ui/components/LargeFileRow.h"

#include "engine/Localization.h"
#include "support/ItemOwner.h"
#include "support/RowFixtures.h"
#include "support/StoreFixtures.h"
#include "ui/components/ElidedLabel.h"
#include "ui/components/IconTile.h"
#include "ui/components/PlainIconButton.h"
#include "ui/components/SymbolLabel.h"
#include "ui/components/Theme.h"
#include "ui/components/Workspace.h"

#include <QCheckBox>
#include <QLabel>
#include <QtTest>

Q_DECLARE_METATYPE(AppLanguage)

namespace {
// A missing label gives a marker text, so the comparison fails with a readable message instead of
// a null pointer crash.
QString labelText(const QWidget& row, const char* name)
{
    auto* label = row.findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<missing>");
}
QCheckBox* checkBox(const QWidget& row)
{
    return row.findChild<QCheckBox*>(QStringLiteral("selectionCheckBox"));
}
// Returns null when no such child exists; the callers use the result directly.
SymbolLabel* fact(const QWidget& row, const char* name)
{
    return row.findChild<SymbolLabel*>(QLatin1String(name));
}

// Item and target disagree on purpose: the symbol is "doc" on the item and "film" on the target,
// and the item claims 7 files. A test can therefore tell which of the two a row reads. The
// selected flag goes to both, so they start in agreement.
CleanupItem largeFile(const std::filesystem::path& file, bool selected = false)
{
    FlaggedTarget target = fixtures::target(QStringLiteral("file"), 3'000'000'000, selected);
    target.record.url = file;
    target.record.location = QStringLiteral("~/Downloads");
    target.record.modified = QStringLiteral("8 天前");
    target.record.symbol = QStringLiteral("film");
    CleanupItem item = fixtures::item(CleanerModule::largeFiles, QString::fromStdString(file.filename()),
                                      {target}, true, selected, CleanupRisk::cautious);
    item.symbol = QStringLiteral("doc");
    item.files = 7;
    return item;
}
} // namespace

class LargeFileRowTest : public QObject
{
    Q_OBJECT

private slots:
    // The size column holds the widest sizes whole in both languages.
    void largeSizesFitTheSizeColumn_data()
    {
        QTest::addColumn<AppLanguage>("language");
        QTest::addColumn<qint64>("bytes");
        // Three sizes in two languages give six rows, with the language tag keeping their names
        // distinct.
        for (AppLanguage language : {AppLanguage::chinese, AppLanguage::english}) {
            const char* tag = language == AppLanguage::chinese ? "zh" : "en";
            QTest::addRow("%s 987.65 GB", tag) << language << qint64(987'650'000'000);
            QTest::addRow("%s 999.99 GB", tag) << language << qint64(999'990'000'000);
            QTest::addRow("%s 99.99 TB", tag) << language << qint64(99'990'000'000'000);
        }
    }
    void largeSizesFitTheSizeColumn()
    {
        QFETCH(AppLanguage, language);
        QFETCH(qint64, bytes);
        L::setCurrent(language);
        CleanupItem value = largeFile("/d/disk-image.dmg");
        // Changes the item's total only; its target still says 3,000,000,000, so the label must
        // come from the item.
        value.bytes = bytes;
        ItemOwner item(value);
        LargeFileRow row(item.value, item.onSelect());
        row.resize(560, row.sizeHint().height());
        row.show();
        // Widths mean little before the window is up and the layout has run.
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        auto* size = row.findChild<QLabel*>(QStringLiteral("size"));
        QCOMPARE(size->text(), formattedBytes(bytes));
        // The text needs this many pixels in the label's own font; a narrower label would cut it
        // off.
        QVERIFY2(size->width() >= size->fontMetrics().horizontalAdvance(size->text()),
                 qPrintable(size->text()));
        // The label's right edge is converted to row coordinates, because its own position is
        // relative to its parent.
        QVERIFY(size->mapTo(&row, QPoint(size->width(), 0)).x() <= row.width());
        L::setCurrent(AppLanguage::chinese);
    }

    // Also covers a test that failed halfway and never reached its own reset.
    void init() { L::setCurrent(AppLanguage::chinese); }
    void cleanupTestCase() { L::setCurrent(AppLanguage::chinese); }

    void extensionText_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("expected");
        QTest::newRow("dmg") << QStringLiteral("/d/Setup.dmg") << true << QStringLiteral("DMG");
        QTest::newRow("already upper case")
            << QStringLiteral("/d/Report.PDF") << false << QStringLiteral("PDF");
        // The text after the last dot counts, so "backup.tar.gz" gives GZ and not TAR.GZ.
        QTest::newRow("last dot counts")
            << QStringLiteral("/d/backup.tar.gz") << true << QStringLiteral("GZ");
        QTest::newRow("no extension, english")
            << QStringLiteral("/d/README") << true << QStringLiteral("File");
        QTest::newRow("no extension, chinese")
            << QStringLiteral("/d/README") << false << QStringLiteral("文件");
        // Nothing follows the dot, so the row falls back to the same word as for a name without a
        // dot.
        QTest::newRow("trailing dot") << QStringLiteral("/d/odd.") << true << QStringLiteral("File");
    }

    void extensionText()
    {
        QFETCH(QString, file);
        QFETCH(bool, english);
        QFETCH(QString, expected);
        L::setCurrent(english ? AppLanguage::english : AppLanguage::chinese);
        // Declared before the row and therefore destroyed after it, so the value and callback
        // given to the row outlive it.
        ItemOwner item(largeFile(file.toStdString()));
        LargeFileRow row(item.value, item.onSelect());
        item.follow(row);
        QCOMPARE(fact(row, "extensionLabel")->text(), expected);
        QCOMPARE(fact(row, "extensionLabel")->symbol(), QStringLiteral("tag"));
    }

    void showsTheFileFromItsTarget_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("chinese") << false;
        QTest::newRow("english") << true;
    }

    void showsTheFileFromItsTarget()
    {
        QFETCH(bool, english);
        L::setCurrent(english ? AppLanguage::english : AppLanguage::chinese);
        ItemOwner item(largeFile("/home/u/Downloads/movie.mkv"));
        LargeFileRow row(item.value, item.onSelect());
        item.follow(row);
        QCOMPARE(row.findChild<ElidedLabel*>(QStringLiteral("title"))->text(), QStringLiteral("movie.mkv"));
        QCOMPARE(row.findChild<ElidedLabel*>(QStringLiteral("location"))->text(),
                 QStringLiteral("~/Downloads"));
        // "film" is the target's symbol; "doc" here would mean the row had read the item instead.
        QCOMPARE(row.findChild<IconTile*>(QStringLiteral("iconTile"))->symbol(), QStringLiteral("film"));
        QCOMPARE(fact(row, "modifiedLabel")->text(), QStringLiteral("8 天前"));
        QCOMPARE(fact(row, "modifiedLabel")->symbol(), QStringLiteral("clock"));
        QCOMPARE(labelText(row, "size"), formattedBytes(3'000'000'000));
        // Fixed text, whatever the item's file count.
        QCOMPARE(labelText(row, "count"), english ? QStringLiteral("1 file") : QStringLiteral("1 个文件"));
        QCOMPARE(row.findChild<PlainIconButton*>(QStringLiteral("revealButton"))->toolTip(),
                 english ? QStringLiteral("Show in Finder") : QStringLiteral("在 Finder 中显示"));
    }

    void itemWithoutTargets()
    {
        L::setCurrent(AppLanguage::english);
        RecordedWorkspace workspace;
        CleanupItem value = largeFile("/d/x.iso", true);
        // The item stays marked as selected while its only file is gone, a mix that separates the
        // checkbox from the row's background.
        value.targets.clear();
        value.isCleanable = false;
        ItemOwner item(value);
        LargeFileRow row(item.value, item.onSelect());
        item.follow(row);
        row.show();
        QCOMPARE(row.findChild<IconTile*>(QStringLiteral("iconTile"))->symbol(), QStringLiteral("doc"));
        // With no target to ask, the location line falls back to a text of the item itself.
        QCOMPARE(row.findChild<ElidedLabel*>(QStringLiteral("location"))->text(),
                 QStringLiteral("about x.iso"));
        QCOMPARE(fact(row, "modifiedLabel")->text(), QStringLiteral("Unknown"));
        QCOMPARE(fact(row, "extensionLabel")->text(), QStringLiteral("File"));
        // Selected, but no selected target: off. Never disabled, even when not cleanable.
        QVERIFY(!checkBox(row)->isChecked());
        QVERIFY(checkBox(row)->isEnabled());
        // The background follows the item's own flag: 0.62 is the selected opacity and 0.34 the
        // plain one, even though the checkbox is off.
        QCOMPARE(row.fillOpacity(), 0.62);
        QTest::mouseClick(row.findChild<PlainIconButton*>(QStringLiteral("revealButton")), Qt::LeftButton);
        // Without a target there is no path to reveal, so the click must do nothing.
        QVERIFY(workspace.opened.empty());
    }

    void checkingSelectsTheItemAndItsFile()
    {
        ItemOwner item(largeFile("/d/a.zip"));
        LargeFileRow row(item.value, item.onSelect());
        item.follow(row);
        row.show();
        // The unselected look is pinned first, so the values after the click prove a change.
        QCOMPARE(row.fillOpacity(), 0.34);
        QCOMPARE(row.outline(), Theme::blLine());
        QTest::mouseClick(checkBox(row), Qt::LeftButton);
        QVERIFY(item.value.isSelected);
        QVERIFY(item.value.targets.isSelected(0));
        // One click sends one command, though it changes both the item and its file.
        QCOMPARE(item.commands.size(), size_t(1));
        QVERIFY(checkBox(row)->isChecked());
        // The row was not rebuilt: the changed item reached it through follow().
        QCOMPARE(row.fillOpacity(), 0.62);
        QCOMPARE(row.outline(), Theme::withAlpha(Theme::color(Tint::indigo), 0.28));
    }

    void revealsTheFile()
    {
        RecordedWorkspace workspace;
        ItemOwner item(largeFile("/home/u/Downloads/a.zip"));
        LargeFileRow row(item.value, item.onSelect());
        item.follow(row);
        row.show();
        QTest::mouseClick(row.findChild<PlainIconButton*>(QStringLiteral("revealButton")), Qt::LeftButton);
        QCOMPARE(workspace.opened.size(), size_t(1));
        // What gets opened is the folder that holds the file, not the file itself.
        QCOMPARE(workspace.opened.front(), Workspace::fileUrl("/home/u/Downloads"));
        // Revealing must not touch the selection, so no command may have been sent.
        QVERIFY(item.commands.empty());
    }

    // A long name and folder shorten in the middle; the size column keeps its width and the button its place.
    void longNamesNeverPushTheSizeOut()
    {
        // 184 characters, far more than fit in a row 560 pixels wide.
        const std::string name = std::string(180, 'n') + ".dmg";
        CleanupItem value = largeFile("/d/" + name);
        // The record is edited through a helper whose result replaces the whole target list; only
        // the location changes, to 208 characters, and the path stays.
        value.targets = withEditedRecord(value.targets, 0, [](CleanupTarget& file) {
            file.location = QStringLiteral("/very") + QString(200, QLatin1Char('/')) + "end";
        });
        ItemOwner item(value);
        LargeFileRow row(item.value, item.onSelect());
        item.follow(row);
        row.resize(560, row.sizeHint().height());
        row.show();
        auto* title = row.findChild<ElidedLabel*>(QStringLiteral("title"));
        QVERIFY(title->isElided());
        // Cutting in the middle keeps the end, so the extension stays readable.
        QVERIFY(title->shownText().endsWith(QStringLiteral(".dmg")));
        QVERIFY(row.findChild<ElidedLabel*>(QStringLiteral("location"))
                    ->shownText()
                    .endsWith(QStringLiteral("end")));
        auto* size = row.findChild<QLabel*>(QStringLiteral("size"));
        // The label's parent is the size column, whose width must equal the shared constant
        // whatever the title needs.
        QCOMPARE(size->parentWidget()->width(), LargeFileRow::sizeColumnWidth());
        QVERIFY(LargeFileRow::sizeColumnWidth() >= 82);
        auto* reveal = row.findChild<PlainIconButton*>(QStringLiteral("revealButton"));
        QCOMPARE(reveal->size(), QSize(26, 26));
        // right() is the last pixel inside the button, so it must be strictly less than the row's
        // width.
        QVERIFY(reveal->geometry().right() < row.width());
        QVERIFY(title->geometry().right() < size->parentWidget()->geometry().left());
    }
};

// Widgets need a full QApplication, unlike a test of plain functions.
QTEST_MAIN(LargeFileRowTest)
#include "LargeFileRowTest.moc"
