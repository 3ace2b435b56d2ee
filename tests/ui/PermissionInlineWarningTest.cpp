/*
 * Checks the strip that asks for Full Disk Access: the sentence it builds from the hint titles,
 * its texts in both languages, its button and how a long hint is cut. Each test builds its own
 * widget from hints made by one helper and finds the parts by object name, so renaming those
 * objects breaks the lookups. The language is shared state: tests that compare texts set it before
 * they build the widget, and cleanup puts it back to Chinese.
 */
#include "ui/components/PermissionInlineWarning.h"

#include "engine/Localization.h"
#include "support/StoreFixtures.h"
#include "ui/components/ElidedLabel.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

class PermissionInlineWarningTest : public QObject
{
    Q_OBJECT

    static std::vector<PermissionHint> hints(const QStringList& titles)
    {
        // Makes one hint per title and keeps the order. The hints differ in nothing but the title,
        // so the sentence can be traced back to the titles alone.
        std::vector<PermissionHint> result;
        for (const QString& title : titles)
            result.push_back(fixtures::hint(title, false, {CleanerModule::privacy}));
        return result;
    }

private slots:
    void cleanup() { L::setCurrent(AppLanguage::chinese); }

    void hintText_data()
    {
        QTest::addColumn<AppLanguage>("language");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << AppLanguage::english << QStringList{"Mail Data"}
                             << "With Full Disk Access you can scan Mail Data.";
        // English joins titles with a comma and a space, Chinese with its own enumeration mark and
        // no space.
        QTest::newRow("two, english") << AppLanguage::english << QStringList{"Mail Data", "Safari Data"}
                                      << "With Full Disk Access you can scan Mail Data, Safari Data.";
        QTest::newRow("two, chinese") << AppLanguage::chinese << QStringList{"邮件数据", "Safari 数据"}
                                      << "开启完全磁盘访问后，可扫描 邮件数据、Safari 数据。";
        // Titles are shown as the hints carry them, duplicates and all, in list order.
        QTest::newRow("four") << AppLanguage::english << QStringList{"B", "A", "B", "信息数据"}
                              << "With Full Disk Access you can scan B, A, B, 信息数据.";
        // No titles still give the full sentence, with nothing between the space and the full
        // stop.
        QTest::newRow("empty") << AppLanguage::english << QStringList{}
                               << "With Full Disk Access you can scan .";
        // The title is inserted as plain text; placeholders inside it must not be filled in or
        // swallowed.
        QTest::newRow("placeholder in a title") << AppLanguage::english << QStringList{"%@ and %d"}
                                                << "With Full Disk Access you can scan %@ and %d.";
    }

    void hintText()
    {
        QFETCH(AppLanguage, language);
        QFETCH(QStringList, titles);
        QFETCH(QString, text);
        L::setCurrent(language);
        // The sentence is checked at its source first and then on the label, so a failure tells
        // whether the wording or the widget is at fault.
        QCOMPARE(PermissionInlineWarning::hintText(hints(titles)), text);
        PermissionInlineWarning warning(hints(titles), {});
        QCOMPARE(warning.findChild<ElidedLabel*>(QStringLiteral("hint"))->text(), text);
    }

    void textsFollowTheLanguage()
    {
        // Each widget is built after its language is set, so this covers the texts chosen at
        // construction, not a switch on a living widget.
        L::setCurrent(AppLanguage::english);
        PermissionInlineWarning english(hints({"Mail Data"}), {});
        QCOMPARE(english.findChild<QLabel*>(QStringLiteral("heading"))->text(),
                 QStringLiteral("Want more accurate scans?"));
        QCOMPARE(english.findChild<QPushButton*>(QStringLiteral("openSettings"))->text(),
                 QStringLiteral("Open Settings"));
        L::setCurrent(AppLanguage::chinese);
        PermissionInlineWarning chinese(hints({"邮件数据"}), {});
        QCOMPARE(chinese.findChild<QLabel*>(QStringLiteral("heading"))->text(),
                 QStringLiteral("想让扫描结果更准确？"));
        QCOMPARE(chinese.findChild<QPushButton*>(QStringLiteral("openSettings"))->text(),
                 QStringLiteral("打开权限设置"));
    }

    void eachPressOpensTheSettingsOnce()
    {
        // The callback holds a reference to this counter, so it is declared before the widget and
        // outlives it.
        int opened = 0;
        PermissionInlineWarning warning(hints({"Mail Data"}), [&opened] { ++opened; });
        warning.show();
        auto* button = warning.findChild<QPushButton*>(QStringLiteral("openSettings"));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(opened, 1);
        // The second press shows that the button stays usable and that the count goes from 1 to 2,
        // not further.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(opened, 2);
        // Opening the settings does not dismiss the strip.
        QVERIFY(warning.isVisible());
    }

    void aLongHintIsCutAtTheEndOfTheSecondLine()
    {
        L::setCurrent(AppLanguage::english);
        QStringList titles;
        // Forty locations are far more than two lines can hold at a width of 520, so the cut is
        // certain.
        for (int index = 0; index < 40; ++index)
            titles << QStringLiteral("Location %1").arg(index);
        PermissionInlineWarning warning(hints(titles), {});
        // Sized before it is shown, because the label's line breaks depend on the width the layout
        // gives it.
        warning.resize(520, 80);
        warning.show();
        auto* hint = warning.findChild<ElidedLabel*>(QStringLiteral("hint"));
        const ElidedLabel::Fitting fitting = hint->fitting();
        QCOMPARE(fitting.lines.size(), 2);
        QVERIFY(fitting.isCut);
        QVERIFY(fitting.lines.last().endsWith(QStringLiteral("…")));
        QVERIFY(fitting.lines.first().startsWith(QStringLiteral("With Full Disk Access")));
        // The line height is rounded up before it is doubled. With a spacing of 15.2 that is 2 *
        // 16 = 32, where rounding the sum would give 31.
        QCOMPARE(hint->heightForWidth(hint->width()), 2 * qCeil(QFontMetricsF(hint->font()).lineSpacing()));
    }
};

QTEST_MAIN(PermissionInlineWarningTest)
#include "PermissionInlineWarningTest.moc"
