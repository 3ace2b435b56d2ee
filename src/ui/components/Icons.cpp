/*
 * Turns a symbol name and a colour into a picture: the name is looked up in a table, the SVG
 * resource it leads to is rendered, and the drawing is recoloured. Finished pixmaps go into Qt's
 * application-wide QPixmapCache, so a repeated request skips the rendering for as long as its
 * entry survives there. Because of that cache, pixmap() and icon() belong on the GUI thread. The
 * resources must be registered before the first path is opened, so both lookups that touch a file
 * do this themselves and callers need no setup step.
 */
#include "ui/components/Icons.h"

#include <QFile>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <algorithm>

// The resources live in a static library, whose registration object the linker would drop unasked; the
// macro must stand outside any namespace.
static void registerIconResources()
{
    Q_INIT_RESOURCE(icons);
}

// The glyphs come from the Tabler icon set (MIT, resources/icons/LICENSE). Names are the symbol names the
// engine's records and the views use; where the set has no filled form of a ".fill" name, the outline
// stands in.
namespace {
struct GlyphFile
{
    const char* symbol;
    // Path below the icon prefix, without the ".svg" that resourcePath() adds. The folder part
    // picks the outline or the filled form.
    const char* file;
};

// Each symbol may appear once only, since a later duplicate would replace the earlier one in the
// hash. Files may repeat: "power" and "power.circle.fill" both lead to outline/power.
constexpr GlyphFile glyphFiles[] = {
    {"app.badge", "outline/app-window"},
    {"app.dashed", "outline/square-dashed"},
    {"arrow.clockwise", "outline/rotate-clockwise"},
    {"arrow.down.doc", "outline/file-download"},
    {"arrow.triangle.2.circlepath", "outline/refresh"},
    {"chart.line.uptrend.xyaxis", "outline/chart-line"},
    {"chart.pie.fill", "filled/chart-pie"},
    {"checkmark", "outline/check"},
    {"checkmark.circle", "outline/circle-check"},
    {"checkmark.circle.fill", "filled/circle-check"},
    {"checkmark.seal.fill", "filled/rosette-discount-check"},
    {"checkmark.shield", "outline/shield-check"},
    {"checkmark.shield.fill", "filled/shield-check"},
    {"chevron.down", "outline/chevron-down"},
    {"chevron.right", "outline/chevron-right"},
    {"chevron.up", "outline/chevron-up"},
    {"circle.hexagongrid", "outline/hexagons"},
    {"clock", "outline/clock"},
    {"clock.arrow.circlepath", "outline/history"},
    {"cpu", "outline/cpu"},
    {"doc", "outline/file"},
    {"doc.text.magnifyingglass", "outline/file-search"},
    {"doc.zipper", "outline/file-zip"},
    {"envelope", "outline/mail"},
    {"exclamationmark", "outline/exclamation-mark"},
    {"exclamationmark.circle", "outline/alert-circle"},
    {"exclamationmark.circle.fill", "filled/alert-circle"},
    {"exclamationmark.shield.fill", "outline/shield-exclamation"},
    {"exclamationmark.triangle", "outline/alert-triangle"},
    {"exclamationmark.triangle.fill", "filled/alert-triangle"},
    {"externaldrive.badge.timemachine", "outline/history-toggle"},
    {"eye", "outline/eye"},
    {"film", "outline/movie"},
    {"folder", "outline/folder"},
    {"gauge.with.dots.needle.67percent", "outline/gauge"},
    {"gearshape", "outline/settings"},
    {"globe", "outline/world"},
    {"hammer", "outline/hammer"},
    {"hand.raised", "outline/hand-stop"},
    {"heart.fill", "filled/heart"},
    {"house", "outline/home"},
    {"internaldrive", "outline/server"},
    {"internaldrive.fill", "filled/server"},
    {"list.bullet", "outline/list"},
    {"list.bullet.rectangle", "outline/list-details"},
    {"lock", "outline/lock"},
    {"lock.open", "outline/lock-open"},
    {"lock.open.fill", "outline/lock-open"},
    {"lock.trianglebadge.exclamationmark", "outline/lock-exclamation"},
    {"magnifyingglass", "outline/search"},
    {"memorychip", "outline/memory"},
    {"message", "outline/message"},
    {"opticaldiscdrive", "outline/disc"},
    {"pause.circle", "outline/circle-pause"},
    {"percent", "outline/percentage"},
    {"photo", "outline/photo"},
    {"play.circle", "outline/circle-play"},
    {"play.fill", "filled/player-play"},
    {"power", "outline/power"},
    {"power.circle.fill", "outline/power"},
    {"safari", "outline/brand-safari"},
    {"shield", "outline/shield"},
    {"shippingbox", "outline/package"},
    {"sparkles", "filled/sparkles"},
    {"tag", "outline/tag"},
    {"tray", "outline/inbox"},
    {"tray.and.arrow.down.fill", "filled/inbox"},
    {"trash", "outline/trash"},
    {"waveform", "outline/waveform"},
    {"xmark.circle", "outline/circle-x"},
    {"xmark.shield", "outline/shield-x"},
};

// Drawn for a name that is not in the table and for a table entry whose resource does not exist.
constexpr const char* fallbackFile = "outline/circle-dashed";

void initResources()
{
    // A local static is initialised once, on the first call, so later calls cost next to nothing.
    // The comma expression gives the void registration call a value to store.
    static const bool done = (registerIconResources(), true);
    Q_UNUSED(done);
}

QString resourcePath(const char* file)
{
    // "outline/file-zip" becomes ":/icons/outline/file-zip.svg"; the leading colon makes Qt read
    // from the compiled-in resources.
    return QStringLiteral(":/icons/%1.svg").arg(QLatin1String(file));
}

const QHash<QString, QString>& glyphTable()
{
    // Built on first use and unchanged afterwards, so the returned reference stays valid for the
    // callers.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> result;
        for (const GlyphFile& glyph : glyphFiles)
            result.insert(QString::fromLatin1(glyph.symbol), resourcePath(glyph.file));
        return result;
    }();
    return table;
}

QString fileFor(const QString& symbol)
{
    initResources();
    const QString path = glyphTable().value(symbol);
    // value() yields an empty string for an unknown symbol. The existence test also catches a
    // table entry whose file never reached the resources.
    return path.isEmpty() || !QFile::exists(path) ? resourcePath(fallbackFile) : path;
}
} // namespace

namespace Icons {
bool hasGlyph(const QString& symbol)
{
    initResources();
    const QString path = glyphTable().value(symbol);
    // Stricter than fileFor(): the SVG must also parse. The file is loaded anew on each call and
    // nothing is remembered, so a caller in a tight loop should keep the answer.
    return !path.isEmpty() && QSvgRenderer(path).isValid();
}

// A size of 10 gives 12 and a size of 11 gives 13 (13.2 rounded). Zero or negative sizes end at 1,
// so the result is always usable as a pixmap size.
int glyphSize(double pointSize)
{
    // The set draws inside a 24-unit box with a margin of 2 to 3 units, so a box 1.2 times the text size
    // gives a glyph about as tall as the text's line.
    return std::max(1, qRound(pointSize * 1.2));
}

int glyphSize(const QFont& font)
{
    // Qt reports -1 as the pixel size of a font that was sized in points, so the test tells the
    // two cases apart. The number is used as it is, without converting between the units.
    return glyphSize(font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF());
}

QPixmap pixmap(const QString& symbol, const QColor& tint, int size, qreal devicePixelRatio)
{
    // Both values are corrected before the key is built, so a size of 0 shares its cache entry
    // with a size of 1.
    size = std::max(size, 1);
    devicePixelRatio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // The key must hold everything that changes the pixels; an input left out would return another
    // request's picture. The tint goes in as eight hex digits including alpha, and the ratio keeps
    // the 1.0 and 2.0 renderings apart.
    const QString key = QStringLiteral("bl-icon|%1|%2|%3|%4")
                            .arg(symbol)
                            .arg(tint.rgba(), 8, 16, QLatin1Char('0'))
                            .arg(size)
                            .arg(devicePixelRatio);
    QPixmap result;
    if (QPixmapCache::find(key, &result))
        return result;

    const int pixels = qRound(size * devicePixelRatio);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, and stray alpha left in it would be tinted below as if
    // it were part of the glyph.
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is converted to a pixmap.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QSvgRenderer renderer(fileFor(symbol));
        renderer.render(&painter, QRectF(0, 0, pixels, pixels));
        // The set draws in one colour; keep its coverage and paint it in the tint.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // SourceIn scales the tint by the alpha already in the image: a half-covered edge pixel
        // gets half the tint's opacity, and empty pixels stay empty.
        painter.fillRect(image.rect(), tint);
    }
    result = QPixmap::fromImage(image);
    // Size 16 at ratio 2.0 is drawn with 32 pixels; without this mark Qt would show it 32 units
    // wide instead of 16.
    result.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, result);
    return result;
}

QIcon icon(const QString& symbol, const QColor& tint, int size)
{
    QIcon result;
    // Holding both densities lets QIcon choose a sharp picture for standard and for double-density
    // screens.
    result.addPixmap(pixmap(symbol, tint, size, 1.0));
    result.addPixmap(pixmap(symbol, tint, size, 2.0));
    return result;
}
} // namespace Icons
