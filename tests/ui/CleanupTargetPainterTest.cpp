/*
 * Checks how one cleanup target's line is painted, without a list view laying it out. Two helpers
 * lead into the painter: record() paints on a Recording, whose engine keeps text runs and images
 * to compare as strings and positions, and picture() paints on a real image to compare pixel by
 * pixel. Both take their option from the test's own list view and their rectangle from the
 * painter's height, so a test chooses only target, width and state. The current language is
 * global, so the tests that compare translated text set it before they paint, and it is set to
 * Chinese after the last one.
 */
#include "ui/components/CleanupTargetPainter.h"

#include "engine/Localization.h"
#include "support/StoreFixtures.h"
#include "ui/components/Icons.h"
#include "ui/components/Theme.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QImage>
#include <QListView>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionViewItem>
#include <QTextItem>
#include <QToolTip>
#include <QtTest>

namespace {
// A paint device that keeps the texts and pictures drawn on it, so a test can read what a painted line
// shows as it would read a widget's labels.
class Recording : public QPaintDevice
{
public:
    // One piece of text as it was drawn. `at` is the start of its baseline in device coordinates;
    // `width` is the advance the text item reported.
    struct Text
    {
        QString text;
        QPointF at;
        qreal width;
    };
    std::vector<Text> texts;
    std::vector<QImage> pictures;

    QPaintEngine* paintEngine() const override { return &engine_; }

    // Texts are counted in the order they were drawn. An index past the end throws from at()
    // instead of reading beyond the vector.
    const Text& text(int n) const { return texts.at(size_t(n)); }
    // A text that starts at x 100 and is 40 wide ends at 140. The width is not mapped by the
    // painter's transform, so this holds for painters that are moved, not scaled.
    static qreal right(const Text& t) { return t.at.x() + t.width; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        // Fonts are laid out for the resolution the device reports, so the screen's own value
        // gives the text the widths it would have there.
        const int dpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch());
        switch (metric) {
        case PdmWidth:
            return 2000;
        case PdmHeight:
            return 200;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt divides this metric by the same factor to get the ratio as a fraction, so the
            // factor itself stands for 1.0. A plain 1 would be read as a ratio close to zero.
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        // AllFeatures tells QPainter that nothing needs emulating, so it hands its calls over
        // instead of first turning them into simpler ones.
        explicit Engine(Recording& owner) : QPaintEngine(AllFeatures), owner_(owner) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        Type type() const override { return User; }
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            // Texts may be drawn under different translations; mapped to the device, their
            // positions can be compared with each other.
            const QPointF start = painter()->transform().map(at);
            // A text that falls back to other fonts comes in runs, one after the other on its baseline.
            if (!owner_.texts.empty()) {
                Text& last = owner_.texts.back();
                // A run that starts where the last text ended is joined to it: if "42 " ends at x
                // 140.0, a run on the same baseline starting at 140.2 continues it, and one at 150
                // is a new text. Without this the number of texts would depend on the fonts
                // installed.
                if (qFuzzyCompare(last.at.y(), start.y()) && qAbs(right(last) - start.x()) < 0.5) {
                    last.text += item.text();
                    last.width += item.width();
                    return;
                }
            }
            owner_.texts.push_back({item.text(), start, item.width()});
        }
        void drawPixmap(const QRectF&, const QPixmap& pixmap, const QRectF&) override
        {
            // Kept as an image because images compare by content, which is how a test looks for
            // the one it expects.
            owner_.pictures.push_back(pixmap.toImage());
        }
        void drawImage(const QRectF&, const QImage& image, const QRectF&, Qt::ImageConversionFlags) override
        {
            owner_.pictures.push_back(image);
        }
        // From here on shapes are accepted and dropped: they leave nothing among the texts or
        // pictures.
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawPoints(const QPointF*, int) override {}

    private:
        Recording& owner_;
    };
    // Mutable because paintEngine() is const but has to return an engine that can be changed. The
    // engine's constructor only stores the reference to its owner.
    mutable Engine engine_{*this};
};

FlaggedTarget sample(bool selected)
{
    FlaggedTarget target = fixtures::target(QStringLiteral("Caches"), 2'500'000, selected);
    target.record.url = "/home/someone/Library/Caches";
    target.record.location = QStringLiteral("~/Library");
    target.record.files = 42;
    // Plain data, not a translated string, so it reads the same in the English row of the test.
    target.record.modified = QStringLiteral("3 天前");
    return target;
}

QRect lineRect(const CleanupTargetPainter& painter, int width)
{
    return {0, 0, width, painter.height()};
}

// The texts of one line as it paints them: size and count, then name and folder.
// As a list view paints its rows: the option names the view.
QStyleOptionViewItem optionFor(const QWidget& view)
{
    QStyleOptionViewItem option;
    // initFrom takes palette, font metrics, direction and state from the view but leaves the
    // option's widget pointer unset, so that is filled in separately.
    option.initFrom(&view);
    option.widget = &view;
    return option;
}

void record(Recording& device, const QWidget& view, const FlaggedTarget& target, int width)
{
    const CleanupTargetPainter painter;
    QPainter on(&device);
    const QStyleOptionViewItem option = optionFor(view);
    painter.paint(on, option, lineRect(painter, width), target.record, target.selected, true);
}

QImage picture(const QWidget& view, const FlaggedTarget& target, int width, bool enabled = true)
{
    const CleanupTargetPainter painter;
    QImage image(width, painter.height(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels. Without the fill, places the painter leaves alone
    // could differ between two pictures by chance.
    image.fill(Qt::white);
    QPainter on(&image);
    const QStyleOptionViewItem option = optionFor(view);
    painter.paint(on, option, lineRect(painter, width), target.record, target.selected, enabled);
    // Painting ends before the image is handed back; otherwise the painter would still be active
    // on it while it is moved out.
    on.end();
    return image;
}

// The rectangle that holds every pixel in which the two pictures differ; empty when they are the same.
QRect difference(const QImage& a, const QImage& b)
{
    // Starts empty and grows by one pixel at a time: differences at (3,4) and (6,5) give the
    // rectangle at 3,4 that is 4 wide and 2 high. Both pictures must have the same size, since
    // only the first one's bounds are used.
    QRect changed;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    return changed;
}
} // namespace

// One list view serves all the tests. They do not show it; it lends the lines its palette and
// metrics and turns positions into screen coordinates for the help event.
class CleanupTargetPainterTest : public QObject
{
    Q_OBJECT

    // The list whose rows the lines are.
    QListView view_;

private slots:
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
        L::setCurrent(english ? AppLanguage::english : AppLanguage::chinese);
        Recording line;
        record(line, view_, sample(selected), 600);
        // Exactly four, so the line draws no text beyond its two figures, the name and the folder.
        QCOMPARE(line.texts.size(), size_t(4));
        QCOMPARE(line.text(0).text, formattedBytes(2'500'000));
        QCOMPARE(line.text(1).text, count);
        QCOMPARE(line.text(2).text, QStringLiteral("Caches"));
        QCOMPARE(line.text(3).text, QStringLiteral("~/Library"));
        // The target's symbol in its tile.
        const QImage doc =
            Icons::pixmap(QStringLiteral("doc"), Theme::color(Tint::cyan), Icons::glyphSize(14), 1).toImage();
        // The expected symbol is rendered at ratio 1, the ratio the Recording reports, so the two
        // images can be equal pixel for pixel.
        QVERIFY(std::find(line.pictures.begin(), line.pictures.end(), doc) != line.pictures.end());

        // The reveal button's help, over the button only.
        const CleanupTargetPainter painter;
        QListView& view = view_;
        const QRect reveal = CleanupTargetPainter::revealRect(lineRect(painter, 600));
        QHelpEvent over(QEvent::ToolTip, reveal.center(), view.mapToGlobal(reveal.center()));
        QVERIFY(CleanupTargetPainter::showRevealHelp(&over, &view, lineRect(painter, 600)));
        QCOMPARE(QToolTip::text(), help);
        // The tooltip is shared by the whole program, so it is put away before the next row checks
        // its own.
        QToolTip::hideText();
        // 40 pixels left of the button but at the same height, so only the horizontal position can
        // make the answer differ.
        QHelpEvent beside(QEvent::ToolTip, QPoint(reveal.x() - 40, reveal.center().y()), QPoint());
        QVERIFY(!CleanupTargetPainter::showRevealHelp(&beside, &view, lineRect(painter, 600)));
    }

    // The tick and a disabled box show in the box alone: the figures are the same selected or not.
    void theCheckboxStateShowsOnlyInTheBox_data()
    {
        QTest::addColumn<bool>("otherSelected");
        QTest::addColumn<bool>("otherEnabled");
        // Here only the tick differs from the reference picture; in the next row both are ticked
        // and only the enabled state differs.
        QTest::newRow("not selected") << false << true;
        QTest::newRow("disabled") << true << false;
    }
    void theCheckboxStateShowsOnlyInTheBox()
    {
        QFETCH(bool, otherSelected);
        QFETCH(bool, otherEnabled);
        const CleanupTargetPainter painter;
        const QImage ticked = picture(view_, sample(true), 600);
        const QImage other = picture(view_, sample(otherSelected), 600, otherEnabled);
        const QRect changed = difference(ticked, other);
        // An empty rectangle would mean that the state is not painted at all, which has to fail as
        // well.
        QVERIFY(!changed.isEmpty());
        QVERIFY2(painter.checkBoxRect(lineRect(painter, 600)).contains(changed),
                 qPrintable(QStringLiteral("changed at %1,%2 %3x%4")
                                .arg(changed.x())
                                .arg(changed.y())
                                .arg(changed.width())
                                .arg(changed.height())));
    }

    void longNameAndLocationStayOnOneLine()
    {
        L::setCurrent(AppLanguage::chinese);
        FlaggedTarget target = sample(true);
        target.record.name = QString(200, QLatin1Char('n'));
        target.record.location = QString(200, QLatin1Char('l'));
        Recording line;
        record(line, view_, target, 400);
        QCOMPARE(line.texts.size(), size_t(4));
        // The figures are whole; the name and folder are cut to what is left of the line beside them.
        QCOMPARE(line.text(0).text, formattedBytes(2'500'000));
        QCOMPARE(line.text(1).text, QStringLiteral("42 文件 · 3 天前"));
        // The limit is set by whichever figure starts further left: with the size at x 300 and the
        // count at 280, name and folder must end before 280.
        const qreal figures = std::min(line.text(0).at.x(), line.text(1).at.x());
        for (int n : {2, 3}) {
            const QString shown = line.text(n).text;
            // U+2026 is the ellipsis. It has to stand last, so the text keeps its beginning and
            // loses its end.
            QVERIFY(shown.endsWith(QChar(0x2026)));
            QVERIFY(shown.size() < 200);
            QVERIFY(!shown.contains(QLatin1Char('\n')));
            QVERIFY(Recording::right(line.text(n)) < figures);
        }
        // One line each: the folder sits under the name, both inside the line.
        QVERIFY(line.text(2).at.y() < line.text(3).at.y());
        QVERIFY(line.text(3).at.y() < CleanupTargetPainter().height());
    }
};

QTEST_MAIN(CleanupTargetPainterTest)
#include "CleanupTargetPainterTest.moc"
