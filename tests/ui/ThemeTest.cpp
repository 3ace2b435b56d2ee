/*
 * Checks the theme's colours, fonts and fixed sizes by painting widgets into images, reading
 * single pixels, and comparing sizes after a layout has run. Tests with several cases come in
 * pairs: a slot ending in _data fills a table, and the slot of the same name fetches each row by
 * column name. The image helpers return formats in which pixels can be compared directly, with
 * alpha where translucency matters and without it where only contrast counts. The application
 * palette is shared by all tests, so the test that replaces it puts the saved one back before it
 * checks anything.
 */
#include "ui/components/Theme.h"

#include "ui/components/PaintedRow.h"

#include <QApplication>
#include <QCheckBox>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QStyle>
#include <QtTest>

class ThemeTest : public QObject
{
    Q_OBJECT

    // Draws the widget alone, without a window background, so untouched pixels stay transparent.
    static QImage drawn(QWidget& widget)
    {
        // Painting happens in the premultiplied format; the conversion on return gives straight
        // alpha, so a pixel can be compared with a plain QColor.
        QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image.convertToFormat(QImage::Format_ARGB32);
    }

    // Compares all four channels, alpha included. The tolerance takes up rounding from
    // premultiplied pixels: at alpha 20 a level of 100 is stored as 8 and comes back as 102, which
    // is still near.
    static bool near(const QColor& a, const QColor& b, int tolerance = 2)
    {
        return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
               std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
    }

private slots:
    // A dark desktop palette, as a dark Qt theme hands the application before it sets its own.
    static QPalette darkDesktopPalette()
    {
        QPalette dark;
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            dark.setColor(group, QPalette::Window, QColor(35, 35, 38));
            dark.setColor(group, QPalette::Base, QColor(24, 24, 26));
            dark.setColor(group, QPalette::Button, QColor(45, 45, 48));
            for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                dark.setColor(group, role, QColor(230, 230, 230));
        }
        return dark;
    }

    // The largest difference of the grey levels of two images of one size.
    static int greatestDifference(const QImage& a, const QImage& b)
    {
        // Takes the greatest difference and not the average, because a tick covers few pixels and
        // would vanish in an average. The bounds come from the first image alone, so the second
        // must be at least as large; empty images give 0.
        int greatest = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                greatest = std::max(greatest, std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))));
        return greatest;
    }

    // How the tick is drawn: by the style on a check box, or painted into a list row.
    static QImage tick(const QString& kind, bool ticked)
    {
        if (kind == QLatin1String("check box")) {
            // The box is in no layout, so it gets its size from its own hint before it is grabbed.
            QCheckBox box(QStringLiteral("Caches"));
            // What the window's pages did before: dark text set on the widget itself.
            Theme::setTextColor(&box, Theme::blText());
            box.setChecked(ticked);
            box.resize(box.sizeHint());
            return box.grab().toImage().convertToFormat(QImage::Format_RGB32);
        }
        // The view is never shown. It only supplies the palette and the widget that the style
        // option refers to.
        QListView view;
        Theme::setTextColor(&view, Theme::blText());
        view.resize(40, 40);
        QImage image(24, 24, QImage::Format_RGB32);
        // The new image holds undefined pixels until it is filled. The view's base colour makes
        // the contrast the same as on a list row.
        image.fill(view.palette().color(QPalette::Base));
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.initFrom(&view);
        option.widget = &view;
        PaintedRow::paintCheckBox(painter, option, QRect(2, 2, 20, 20), ticked ? Qt::Checked : Qt::Unchecked,
                                  true);
        return image;
    }

    void tickReadsUnderADarkDesktopPalette_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("check box") << QStringLiteral("check box");
        QTest::newRow("list row") << QStringLiteral("list row");
    }
    void tickReadsUnderADarkDesktopPalette()
    {
        QFETCH(QString, kind);
        // The order matters: the dark palette is in place before the theme is installed, and both
        // images are drawn before the saved palette returns. The restore comes ahead of the checks
        // because a failing check leaves the function at once and would hand the dark palette to
        // later tests.
        const QPalette saved = QApplication::palette();
        QApplication::setPalette(darkDesktopPalette());
        Theme::install(*qApp);
        const QImage ticked = tick(kind, true);
        const QImage unticked = tick(kind, false);
        QApplication::setPalette(saved);
        QCOMPARE(ticked.size(), unticked.size());
        // Grey levels run from 0 to 255. A tick of level 40 on a white box differs by 215 and
        // passes; a tick nearly as pale as its box stays far below 120. The failure message prints
        // the measured value.
        QVERIFY2(greatestDifference(ticked, unticked) > 120,
                 qPrintable(QString::number(greatestDifference(ticked, unticked))));
    }

    void paletteCoversEveryGroup()
    {
        const QPalette palette = Theme::applicationPalette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            // Backgrounds must be at least 201 and texts at most 179, so in every group text is at
            // least 22 levels darker than what it stands on. The limit for text is loose enough
            // for a greyed disabled colour.
            QVERIFY(qGray(palette.color(group, QPalette::Base).rgb()) > 200);
            QVERIFY(qGray(palette.color(group, QPalette::Window).rgb()) > 200);
            QVERIFY(qGray(palette.color(group, QPalette::Text).rgb()) < 180);
            QVERIFY(qGray(palette.color(group, QPalette::ButtonText).rgb()) < 180);
        }
        QCOMPARE(palette.color(QPalette::Active, QPalette::Highlight), Theme::accent());
    }

    void fontSizesArePixels()
    {
        const QFont font = Theme::font(13, QFont::DemiBold);
        QCOMPARE(font.pixelSize(), 13);
        QCOMPARE(font.weight(), QFont::DemiBold);
        // QFont rejects a pixel size of 0, so a size that small has to come out as 1.
        QCOMPARE(Theme::font(0).pixelSize(), 1);
    }

    void primaryButtonIsLabelPlus36By38_data()
    {
        QTest::addColumn<QString>("label");
        // With no text the width is the padding alone: 0 + 36.
        QTest::newRow("empty") << QString();
        QTest::newRow("short") << QStringLiteral("Scan");
        QTest::newRow("long") << QStringLiteral("Preview and clean the selected items now");
        QTest::newRow("chinese") << QStringLiteral("立即清理");
    }

    // The host is far larger than the button, so a button without a fixed size would be stretched
    // by the layout. Showing the host runs the layout, and the host owns the button and deletes
    // it.
    void primaryButtonIsLabelPlus36By38()
    {
        QFETCH(QString, label);
        QWidget host;
        auto* layout = new QHBoxLayout(&host);
        auto* button = new PrimaryActionButton(label);
        layout->addWidget(button);
        host.resize(800, 200);
        host.show();
        // The text is measured in the font the button is expected to use and rounded up, so a
        // fractional advance is not cut: 31.2 becomes 32, and the button 68 wide.
        const int expected =
            qCeil(QFontMetricsF(Theme::font(14, QFont::DemiBold)).horizontalAdvance(label)) + 36;
        QCOMPARE(button->size(), QSize(expected, 38));

        // Pressing may change the look but not the size, or the neighbours in a layout would jump.
        QTest::mousePress(button, Qt::LeftButton);
        QCOMPARE(button->size(), QSize(expected, 38));
        QTest::mouseRelease(button, Qt::LeftButton);
    }

    void primaryButtonPressedLook()
    {
        // The shadow effect draws only for a widget that is shown.
        QWidget host;
        auto* layout = new QHBoxLayout(&host);
        // The layout hands the button to the host, which deletes it; the reference must not
        // outlive the host.
        PrimaryActionButton& button = *new PrimaryActionButton(QStringLiteral("Clean"));
        layout->addWidget(&button);
        host.show();
        auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(button.graphicsEffect());
        QVERIFY(shadow);
        QCOMPARE(shadow->offset(), QPointF(0, 6));
        const QColor cyan = Theme::color(Tint::cyan);
        // Height 19 is the middle of the 38 pixel capsule, where its round end reaches furthest
        // left, and 8 lies in the padding before the text, so the pixel shows fill only.
        const QPoint insideCapsule(8, 19);

        QCOMPARE(button.fillColor(), cyan);
        QCOMPARE(shadow->color(), Theme::withAlpha(cyan, 0.28));
        // grab() draws the effect too: the shadow shows through a pressed, translucent capsule.
        const QColor restFill = button.grab().toImage().pixelColor(insideCapsule);
        QCOMPARE(restFill, cyan);

        // setDown() merely schedules a repaint. The discarded grab paints the pressed state at
        // once, so the checks below see its colours.
        button.setDown(true);
        (void)button.grab();
        QCOMPARE(button.fillColor(), Theme::withAlpha(cyan, 0.78));
        QCOMPARE(shadow->color(), Theme::withAlpha(cyan, 0.16));
        const QColor pressedFill = button.grab().toImage().pixelColor(insideCapsule);
        // Rebuilding both colours from rgb() drops their alpha, so only the hue is compared here.
        // The shadow beneath has the same hue and does not shift it.
        QVERIFY(near(QColor(pressedFill.rgb()), QColor(cyan.rgb())));
        // The fill alone gives 0.78 * 255, rounded to 199. The shadow showing through can only add
        // to that, and staying under 250 proves that the capsule is not opaque.
        QVERIFY2(pressedFill.alpha() >= qRound(0.78 * 255) && pressedFill.alpha() < 250,
                 qPrintable(pressedFill.name(QColor::HexArgb)));

        button.setDown(false);
        (void)button.grab();
        QCOMPARE(shadow->color(), Theme::withAlpha(cyan, 0.28));
        QCOMPARE(button.grab().toImage().pixelColor(insideCapsule), restFill);
    }

    void softIconButtonIsAlways34Square_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::newRow("known") << QStringLiteral("arrow.clockwise");
        QTest::newRow("unknown") << QStringLiteral("no.such.symbol");
        QTest::newRow("empty") << QString();
    }

    void softIconButtonIsAlways34Square()
    {
        QFETCH(QString, symbol);
        QWidget host;
        auto* layout = new QHBoxLayout(&host);
        auto* button = new SoftIconButton(symbol, QStringLiteral("Refresh"));
        // The stretch factor offers the button the whole width of the host, which a fixed size has
        // to withstand.
        layout->addWidget(button, 1);
        host.resize(400, 120);
        host.show();
        QCOMPARE(button->size(), QSize(34, 34));
        QCOMPARE(button->toolTip(), QStringLiteral("Refresh"));
    }

    void softIconButtonPressedFill()
    {
        SoftIconButton button(QStringLiteral("house"));
        // The point is at half the height of 34 and 4 pixels from the left, clear of the icon, so
        // it shows the plain fill.
        const QPoint plainArea(4, 17);
        QCOMPARE(button.fillColor(), Theme::withAlpha(Qt::white, 0.56));
        QVERIFY(near(drawn(button).pixelColor(plainArea), Theme::withAlpha(Qt::white, 0.56)));
        button.setDown(true);
        QCOMPARE(button.fillColor(), Theme::withAlpha(Qt::black, 0.08));
        QVERIFY(near(drawn(button).pixelColor(plainArea), Theme::withAlpha(Qt::black, 0.08)));
    }

    void glassPanelCorners_data()
    {
        QTest::addColumn<double>("radius");
        QTest::addColumn<bool>("cornerPainted");
        QTest::newRow("square") << 0.0 << true;
        QTest::newRow("rounded") << 8.0 << false;
        // A radius beyond half the panel's size must still give a rounded shape that leaves the
        // corners empty.
        QTest::newRow("larger than the panel") << 500.0 << false;
    }

    void glassPanelCorners()
    {
        QFETCH(double, radius);
        QFETCH(bool, cornerPainted);
        GlassPanel panel(radius);
        panel.resize(120, 60);
        const QImage image = drawn(panel);
        // An untouched pixel has alpha 0, so any alpha means that the corner was painted. The
        // panel is 120 by 60, which makes (119, 59) the last pixel.
        QCOMPARE(image.pixelColor(0, 0).alpha() > 0, cornerPainted);
        QCOMPARE(image.pixelColor(119, 59).alpha() > 0, cornerPainted);
        // The outline runs along every edge, also with square corners.
        QVERIFY(image.pixelColor(60, 0) != image.pixelColor(60, 30));
        QVERIFY(image.pixelColor(0, 30) != image.pixelColor(60, 30));
    }
};

QTEST_MAIN(ThemeTest)
#include "ThemeTest.moc"
