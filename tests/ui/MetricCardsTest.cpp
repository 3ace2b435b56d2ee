/*
 * Builds the two metric cards directly and checks how they share out tight space and what they
 * draw. A static factory hides which card is under test, so the data-driven tests run once per
 * card type from one shared table and find the inner widgets by object name. The value label is
 * asked what it would do at a given width, without being laid out, while the empty-value test
 * shows the card because visibility depends on it.
 */
#include "ui/components/ElidedLabel.h"
#include "ui/components/IconTile.h"
#include "ui/components/MemoryMetricCard.h"
#include "ui/components/ResultMetric.h"
#include "ui/components/Theme.h"

#include <QLabel>
#include <QtTest>
#include <memory>

class MetricCardsTest : public QObject
{
    Q_OBJECT

    // One card of each kind, as the result sheet and the memory panel build them.
    static std::unique_ptr<QWidget> card(bool result, const QString& title, const QString& value)
    {
        // The returned pointer converts to the QWidget base, so callers reach the parts through
        // findChild, and the caller owns the card.
        if (result)
            return std::make_unique<ResultMetric>(title, value, QStringLiteral("sparkles"), Tint::cyan);
        return std::make_unique<MemoryMetricCard>(title, value, QStringLiteral("memorychip"), Tint::mint);
    }

private slots:
    void cards_data()
    {
        // Column names and types must match the QFETCH calls in the tests. A test may fetch fewer
        // columns than the table has.
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("valueSize");
        QTest::addColumn<double>("minimumScale");
        QTest::newRow("ResultMetric") << true << 20 << 0.72;
        QTest::newRow("MemoryMetricCard") << false << 15 << 0.75;
    }

    // Qt Test pairs a test with the slot of the same name plus _data, so every test sharing the
    // table needs its own forwarder. Slots ending in _data are not run as tests themselves.
    void aLongValueShrinksBeforeItIsCut_data() { cards_data(); }
    void aLongValueShrinksBeforeItIsCut()
    {
        QFETCH(bool, result);
        QFETCH(int, valueSize);
        QFETCH(double, minimumScale);
        const QString value = QStringLiteral("123,456,789 GB");
        auto widget = card(result, QStringLiteral("Freed"), value);
        auto* figure = widget->findChild<ElidedLabel*>(QStringLiteral("value"));
        // QVERIFY returns from the test on failure, so the dereferences below are not reached with
        // a null label.
        QVERIFY(figure);
        QCOMPARE(figure->font().pixelSize(), valueSize);
        QCOMPARE(figure->font().weight(), QFont::Bold);
        const int natural = figure->sizeHint().width();

        QCOMPARE(figure->fitting(natural).scale, 1.0);
        // A little too narrow: smaller, still whole, on one line.
        const ElidedLabel::Fitting shrunk = figure->fitting(int(natural * 0.9));
        // Nine tenths of the natural width needs a scale near 0.9, above both minimums (0.72 and
        // 0.75), so shrinking alone is enough.
        QVERIFY(shrunk.scale < 1 && shrunk.scale >= minimumScale);
        QCOMPARE(shrunk.lines, QStringList{value});
        QVERIFY(!shrunk.isCut);
        // Far too narrow: smallest size, then cut, still one line.
        const ElidedLabel::Fitting cut = figure->fitting(natural / 2);
        // Half the width would need a scale near 0.5, below both minimums, so the scale stops at
        // the minimum and the text is cut.
        QCOMPARE(cut.scale, minimumScale);
        QCOMPARE(cut.lines.size(), 1);
        QVERIFY(cut.isCut);
        // Shrinking must not change the label's height, or cards in a row would stop lining up.
        QCOMPARE(figure->heightForWidth(natural / 2), figure->heightForWidth(natural));
    }

    void aLongCaptionWraps_data() { cards_data(); }
    void aLongCaptionWraps()
    {
        QFETCH(bool, result);
        auto shortCard = card(result, QStringLiteral("Free"), QStringLiteral("1 GB"));
        auto longCard =
            card(result, QStringLiteral("A caption long enough to need three or four lines in a narrow card"),
                 QStringLiteral("1 GB"));
        auto* caption = longCard->findChild<QLabel*>(QStringLiteral("title"));
        QVERIFY(caption->wordWrap());
        QVERIFY(longCard->heightForWidth(200) > shortCard->heightForWidth(200));
    }

    void placeholderAndEmptyValues_data() { cards_data(); }
    void placeholderAndEmptyValues()
    {
        QFETCH(bool, result);
        auto placeholder = card(result, QStringLiteral("已用内存"), QStringLiteral("--"));
        QCOMPARE(placeholder->findChild<ElidedLabel*>(QStringLiteral("value"))->text(), QStringLiteral("--"));
        QCOMPARE(placeholder->findChild<QLabel*>(QStringLiteral("title"))->text(),
                 QStringLiteral("已用内存"));

        auto empty = card(result, QStringLiteral("Caption"), QString());
        empty->resize(220, empty->sizeHint().height());
        // isVisible() is true only once the parents are shown too, so the card has to be on screen
        // before the checks.
        empty->show();
        auto* tile = empty->findChild<IconTile*>(QStringLiteral("iconTile"));
        QVERIFY(tile && tile->isVisible());
        QCOMPARE(tile->size(), QSize(28, 28));
        QVERIFY(empty->findChild<QLabel*>(QStringLiteral("title"))->isVisible());
    }

    void tileColours()
    {
        const QColor indigo = Theme::color(Tint::indigo);
        ResultMetric metric(QStringLiteral("Items"), QStringLiteral("4"), QStringLiteral("list.bullet"),
                            indigo);
        auto* tile = metric.findChild<IconTile*>(QStringLiteral("iconTile"));
        QCOMPARE(tile->glyphColor(), indigo);
        QCOMPARE(tile->background(), Theme::withAlpha(indigo, 0.12));
        QCOMPARE(tile->symbol(), QStringLiteral("list.bullet"));
    }
};

QTEST_MAIN(MetricCardsTest)
#include "MetricCardsTest.moc"
