/*
 * Checks the lookup that turns a symbol name into a tinted pixmap or icon. One table walks through
 * the symbol names in use and demands a real glyph for each, and a second one demands the shared
 * fallback for names that are not known. The other tests look at the pixels, the pixel dimensions
 * and the cache keys to pin down tint, scaling and caching. Pixmaps are turned into images
 * wherever single pixels have to be read.
 */
#include "ui/components/Icons.h"

#include <QImage>
#include <QtTest>

class IconsTest : public QObject
{
    Q_OBJECT

    static int opaquePixels(const QImage& image)
    {
        // Counts pixels with any alpha above zero, so half-transparent edge pixels count too. Each
        // comparison adds 0 or 1.
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qAlpha(image.pixel(x, y)) > 0;
        return count;
    }

private slots:
    // Every symbol name the engine's records and the views hand to the lookup.
    void everyUsedSymbolHasItsOwnGlyph_data()
    {
        QTest::addColumn<QString>("symbol");
        // Each name becomes a row of its own and also its label, so a failure reports the symbol
        // concerned. A new symbol used by the program has to be added here to be covered.
        for (const char* name : {
                 "app.badge",
                 "app.dashed",
                 "arrow.clockwise",
                 "arrow.down.doc",
                 "arrow.triangle.2.circlepath",
                 "chart.line.uptrend.xyaxis",
                 "chart.pie.fill",
                 "checkmark",
                 "checkmark.circle",
                 "checkmark.circle.fill",
                 "checkmark.seal.fill",
                 "checkmark.shield",
                 "checkmark.shield.fill",
                 "chevron.down",
                 "chevron.right",
                 "chevron.up",
                 "circle.hexagongrid",
                 "clock",
                 "clock.arrow.circlepath",
                 "cpu",
                 "doc",
                 "doc.text.magnifyingglass",
                 "doc.zipper",
                 "envelope",
                 "exclamationmark",
                 "exclamationmark.circle",
                 "exclamationmark.circle.fill",
                 "exclamationmark.shield.fill",
                 "exclamationmark.triangle",
                 "exclamationmark.triangle.fill",
                 "externaldrive.badge.timemachine",
                 "eye",
                 "film",
                 "folder",
                 "gauge.with.dots.needle.67percent",
                 "gearshape",
                 "globe",
                 "hammer",
                 "hand.raised",
                 "heart.fill",
                 "house",
                 "internaldrive",
                 "internaldrive.fill",
                 "list.bullet",
                 "list.bullet.rectangle",
                 "lock",
                 "lock.open",
                 "lock.open.fill",
                 "lock.trianglebadge.exclamationmark",
                 "magnifyingglass",
                 "memorychip",
                 "message",
                 "opticaldiscdrive",
                 "pause.circle",
                 "percent",
                 "photo",
                 "play.circle",
                 "play.fill",
                 "power",
                 "power.circle.fill",
                 "safari",
                 "shield",
                 "shippingbox",
                 "sparkles",
                 "tag",
                 "tray",
                 "tray.and.arrow.down.fill",
                 "trash",
                 "waveform",
                 "xmark.circle",
                 "xmark.shield",
             })
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void everyUsedSymbolHasItsOwnGlyph()
    {
        QFETCH(QString, symbol);
        // This has to be asked separately, because a missing name would still draw the fallback
        // and pass the pixel count below.
        QVERIFY(Icons::hasGlyph(symbol));
        const QImage image = Icons::pixmap(symbol, Qt::black, 16, 1).toImage();
        // At 16 by 16 the image has 256 pixels. More than 8 must be touched, so a blank image or a
        // few stray dots fail.
        QVERIFY2(opaquePixels(image) > 8, "the glyph draws something");
    }

    void unknownNamesDrawTheFallback_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::newRow("unknown") << QStringLiteral("no.such.symbol");
        QTest::newRow("empty") << QString();
        // The lookup is case-sensitive: "trash" has a glyph, "Trash" does not.
        QTest::newRow("case differs") << QStringLiteral("Trash");
        // A name that looks like a relative path must not reach a glyph by way of the folder it
        // points to.
        QTest::newRow("path-like") << QStringLiteral("../outline/trash");
    }

    void unknownNamesDrawTheFallback()
    {
        QFETCH(QString, symbol);
        QVERIFY(!Icons::hasGlyph(symbol));
        const QImage image = Icons::pixmap(symbol, Qt::black, 16, 1).toImage();
        QVERIFY(opaquePixels(image) > 8);
        // Comparing with a second unknown name shows that unknown names share one and the same
        // fallback picture, pixel for pixel.
        QCOMPARE(image, Icons::pixmap(QStringLiteral("another.unknown"), Qt::black, 16, 1).toImage());
    }

    void everyDrawnPixelTakesTheTint()
    {
        // The three channels all differ, so swapped colour channels would show up in the
        // comparison.
        const QColor tint(255, 59, 48);
        // ARGB32 stores colours without multiplying them by alpha, so an opaque pixel can be
        // compared with the tint directly.
        const QImage image = Icons::pixmap(QStringLiteral("trash"), tint, 20, 2)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                // Colours of partly transparent pixels suffer from rounding when stored multiplied
                // by alpha. For example, green 59 at alpha 10 is stored as 2 and comes back as 51,
                // so exact equality is asked of opaque pixels only.
                if (qAlpha(pixel) < 255)
                    continue;
                QCOMPARE(QColor(pixel), tint);
            }
        // A translucent tint caps the result: a fully covered pixel has alpha 64, and an edge
        // pixel has less. Anything above 64 would mean that the tint's alpha was dropped.
        const QImage faint = Icons::pixmap(QStringLiteral("trash"), QColor(0, 0, 0, 64), 20, 2)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < faint.height(); ++y)
            for (int x = 0; x < faint.width(); ++x)
                QVERIFY(qAlpha(faint.pixel(x, y)) <= 64);
    }

    void sizeAndPixelRatio_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("pixels");
        QTest::newRow("16 at 1x") << 16 << 1.0 << 16;
        QTest::newRow("16 at 2x") << 16 << 2.0 << 32;
        // 15 times 1.5 is 22.5, which is rounded up to 23. Cutting off the fraction would give 22
        // and lose part of the last pixel.
        QTest::newRow("15 at 1.5x") << 15 << 1.5 << 23;
        // A size of zero still yields a pixmap of one pixel instead of a null one.
        QTest::newRow("zero size") << 0 << 1.0 << 1;
        // A ratio of zero is treated as 1, so 10 stays 10 and does not collapse to nothing.
        QTest::newRow("bad ratio") << 10 << 0.0 << 10;
    }

    void sizeAndPixelRatio()
    {
        QFETCH(int, size);
        QFETCH(qreal, ratio);
        QFETCH(int, pixels);
        const QPixmap pixmap = Icons::pixmap(QStringLiteral("folder"), Qt::blue, size, ratio);
        // QPixmap reports its width in device pixels, not divided by the ratio, so a size of 16 at
        // 2x is expected to be 32.
        QCOMPARE(pixmap.width(), pixels);
        QCOMPARE(pixmap.height(), pixels);
    }

    void cachedByNameTintSizeAndRatio()
    {
        const QPixmap first = Icons::pixmap(QStringLiteral("doc"), Qt::red, 18, 2);
        // Equal cache keys mean that both pixmaps share the same data. Two separate drawings that
        // merely look alike would have different keys.
        QCOMPARE(Icons::pixmap(QStringLiteral("doc"), Qt::red, 18, 2).cacheKey(), first.cacheKey());
        // From here each line changes a single argument against the first call, so a part left out
        // of the cache's key would be caught by its own line.
        QVERIFY(Icons::pixmap(QStringLiteral("doc"), Qt::green, 18, 2).cacheKey() != first.cacheKey());
        QVERIFY(Icons::pixmap(QStringLiteral("doc"), Qt::red, 19, 2).cacheKey() != first.cacheKey());
        QVERIFY(Icons::pixmap(QStringLiteral("doc"), Qt::red, 18, 1).cacheKey() != first.cacheKey());
        QVERIFY(Icons::pixmap(QStringLiteral("folder"), Qt::red, 18, 2).cacheKey() != first.cacheKey());
    }

    void iconCarriesBothPixelRatios()
    {
        const QIcon icon = Icons::icon(QStringLiteral("globe"), Qt::black, 16);
        QVERIFY(!icon.isNull());
        // The icon is asked for a single size, 16, so the two sizes it offers come from the
        // pixmaps for the two pixel ratios.
        QCOMPARE(icon.availableSizes().size(), 2);
    }
};

QTEST_MAIN(IconsTest)
#include "IconsTest.moc"
