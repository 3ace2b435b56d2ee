/*
 * Checks that each cleanup risk has its own title, symbol and tint, and that the badge shows them
 * at the expected size. The free functions are compared with a table first and then the badge
 * built from the same risk, so a wrong mapping is told apart from a wrong widget. Badges read the
 * shared language when they are built, which is why the tests set it beforehand and cleanup
 * restores Chinese.
 */
#include "ui/components/RiskBadge.h"

#include "engine/Localization.h"
#include "ui/components/Icons.h"
#include "ui/components/Theme.h"

#include <QLabel>
#include <QLayout>
#include <QtTest>

// Both enums are columns of the test table, which needs them as metatypes.
Q_DECLARE_METATYPE(CleanupRisk)
Q_DECLARE_METATYPE(Tint)

class RiskBadgeTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { L::setCurrent(AppLanguage::chinese); }

    void eachRiskHasItsLook_data()
    {
        QTest::addColumn<CleanupRisk>("risk");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<Tint>("tint");
        // A new risk needs a row here; the table is written by hand and does not follow the enum.
        QTest::newRow("safe") << CleanupRisk::safe << "安全"
                              << "Safe"
                              << "checkmark.shield" << Tint::green;
        QTest::newRow("cautious") << CleanupRisk::cautious << "谨慎"
                                  << "Caution"
                                  << "exclamationmark.triangle" << Tint::orange;
        QTest::newRow("high") << CleanupRisk::high << "高风险"
                              << "High Risk"
                              << "xmark.shield" << Tint::red;
        QTest::newRow("previewOnly") << CleanupRisk::previewOnly << "仅预览"
                                     << "Preview Only"
                                     << "eye" << Tint::gray;
    }

    void eachRiskHasItsLook()
    {
        QFETCH(CleanupRisk, risk);
        QFETCH(QString, chinese);
        QFETCH(QString, english);
        QFETCH(QString, symbol);
        QFETCH(Tint, tint);
        // The leading colons are needed: the fetched locals symbol and tint hide the free
        // functions of the same names.
        QCOMPARE(::symbol(risk), symbol);
        QCOMPARE(::tint(risk), tint);
        // A symbol name is just a string, so this confirms that the icon set can draw it.
        QVERIFY(Icons::hasGlyph(symbol));

        L::setCurrent(AppLanguage::chinese);
        QCOMPARE(title(risk), chinese);
        QCOMPARE(RiskBadge(risk).text(), chinese);
        // A badge built after the change reads in the new language.
        L::setCurrent(AppLanguage::english);
        QCOMPARE(title(risk), english);
        RiskBadge badge(risk);
        QCOMPARE(badge.text(), english);
        auto* label = badge.findChild<QLabel*>(QStringLiteral("riskTitle"));
        // WindowText is the palette role a QLabel draws its text with, so this is the colour seen
        // on screen.
        QCOMPARE(label->palette().color(QPalette::WindowText), Theme::color(tint));
        QCOMPARE(label->font().pixelSize(), 10);
    }

    void widthFollowsTheContent()
    {
        // The language is fixed because the comparison rests on "High Risk" being wider than
        // "Safe".
        L::setCurrent(AppLanguage::english);
        RiskBadge safe(CleanupRisk::safe);
        RiskBadge high(CleanupRisk::high);
        // The badges are never shown, so adjustSize is what runs the layout and gives them their
        // real size.
        safe.adjustSize();
        high.adjustSize();
        QVERIFY(high.width() > safe.width());
        // Symbol, gap and text, plus 6 on either side.
        const auto* label = high.findChild<QLabel*>(QStringLiteral("riskTitle"));
        const auto* icon = high.findChild<QLabel*>(QStringLiteral("riskSymbol"));
        // The 12 is the padding of both sides together. With an icon of 10, a gap of 4 and a text
        // of 50 the badge is 76 wide.
        QCOMPARE(high.width(), icon->width() + high.layout()->spacing() + label->sizeHint().width() + 12);
        // The taller of the two parts sets the height, plus 6 for top and bottom together.
        QCOMPARE(high.height(), std::max(icon->height(), label->sizeHint().height()) + 6);
    }
};

QTEST_MAIN(RiskBadgeTest)
#include "RiskBadgeTest.moc"
