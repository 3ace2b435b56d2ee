/*
 * Draws a target's line directly with a QPainter and answers hit tests for it, without keeping
 * widgets for the line. The constructor measures the fonts and a sample checkbox once and derives
 * the row height from them. Painting then places parts from both ends, and name and folder get the
 * width left between. The same two rectangle methods serve painting, clicks and the tooltip, so
 * what is drawn and what reacts stay together. No target is remembered: the caller passes the line
 * each time, in the coordinates of the painter or the event.
 */
#include "ui/components/CleanupTargetPainter.h"

#include "engine/Localization.h"
#include "ui/components/IconTile.h"
#include "ui/components/Icons.h"
#include "ui/components/PaintedRow.h"
#include "ui/components/Theme.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QToolTip>
#include <QtMath>
#include <algorithm>

namespace {
// The constructor measures with these three font functions and paint() draws with them, so a font
// changed here stays in step with the row height.
QFont nameFont()
{
    return Theme::font(12, QFont::DemiBold);
}
QFont sizeFont()
{
    return Theme::font(12, QFont::Bold);
}
QFont smallFont()
{
    return Theme::font(10);
}

constexpr int tileSide = 28;
constexpr int revealSide = 22;
constexpr int glyphSide = 15;
constexpr int spacing = 10;
} // namespace

// Creates widgets to measure them, so the QApplication must already exist.
CleanupTargetPainter::CleanupTargetPainter()
{
    // The checkbox has no label: the bare box's width sets where the tile starts.
    QCheckBox sample;
    checkBoxWidth_ = sample.sizeHint().width();
    // Rounded up to whole points, as ElidedLabel does for its line height.
    const auto elidedLine = [](const QFont& font) { return qCeil(QFontMetricsF(font).lineSpacing()); };
    const auto label = [](const QFont& font, const QString& text) {
        QLabel line(text);
        line.setFont(font);
        return line.sizeHint().height();
    };
    nameHeight_ = elidedLine(nameFont());
    locationHeight_ = elidedLine(smallFont());
    // The sample texts here and below only supply a height; their widths are not used.
    sizeHeight_ = label(sizeFont(), formattedBytes(4096));
    countHeight_ =
        label(smallFont(), L::tr(QStringLiteral("%d 文件 · %@"), {int64_t(1), QStringLiteral("-")}));
    const int texts = nameHeight_ + 2 + locationHeight_;
    const int figures = sizeHeight_ + 2 + countHeight_;
    // The tallest part decides the height. With texts of 15 + 2 + 12 = 29 and figures of 18 + 2 +
    // 16 = 36, the row is 42 high and the name gap becomes 2 + 7 / 3 = 4. The spare is never
    // negative, since texts is one of the candidates.
    height_ = 3 + std::max({tileSide, texts, figures, sample.sizeHint().height(), revealSide}) + 3;
    // Where the figures make the line taller than the name and folder need, the spare points are shared
    // over the column's two ends and the gap between them, as a box layout stretches a column.
    textsGap_ = 2 + (height_ - 6 - texts) / 3;
}

QRect CleanupTargetPainter::checkBoxRect(const QRect& line) const
{
    // Takes the full line height, so a click above or below the drawn box still counts.
    return {line.x(), line.y(), checkBoxWidth_, line.height()};
}

QRect CleanupTargetPainter::revealRect(const QRect& line)
{
    // QRect::right() is the last column inside, hence the + 1: a line at x 0 and 300 wide puts the
    // button at 278 to 299.
    return {line.right() + 1 - revealSide, line.y() + (line.height() - revealSide) / 2, revealSide,
            revealSide};
}

void CleanupTargetPainter::paint(QPainter& painter, const QStyleOptionViewItem& option, const QRect& line,
                                 const CleanupTarget& target, bool selected, bool enabled) const
{
    // Passed to the tile and the glyph so that both are rendered at the device's pixel density.
    const qreal ratio = painter.device()->devicePixelRatioF();
    const int centreY = line.y() + line.height() / 2;

    const QRect box = checkBoxRect(line);
    // A point above where the shared painter centres the box, where a checkbox widget centred in the line
    // draws it.
    PaintedRow::paintCheckBox(painter, option, box.translated(0, -1), selected ? Qt::Checked : Qt::Unchecked,
                              enabled);

    const QRect tile(box.right() + 1 + spacing, centreY - tileSide / 2, tileSide, tileSide);
    const QColor cyan = Theme::color(Tint::cyan);
    IconTile::paint(painter, tile, target.symbol, 14, cyan, Theme::withAlpha(cyan, 0.1), 8, ratio);

    const QRect reveal = revealRect(line);
    painter.drawPixmap(reveal.x() + (revealSide - glyphSide) / 2, reveal.y() + (revealSide - glyphSide) / 2,
                       Icons::pixmap(QStringLiteral("magnifyingglass"), Theme::blText(), glyphSide, ratio));

    // The target's own figures, selected or not.
    const QString size = formattedBytes(target.bytes);
    const QString count = L::tr(QStringLiteral("%d 文件 · %@"), {target.files, target.modified});
    // Measured from this target's own texts, so the room left for the name differs from row to
    // row.
    const int figuresWidth = PaintedRow::pairWidth(size, sizeFont(), count, smallFont());
    const QRect figures(reveal.x() - spacing - figuresWidth, line.y(), figuresWidth, line.height());
    PaintedRow::drawPair(painter, figures, centreY,
                         {.first = {size, sizeFont(), Theme::blText(), sizeHeight_},
                          .second = {count, smallFont(), Theme::blSecondaryText(), countHeight_},
                          .gap = 2,
                          .alignment = Qt::AlignRight});

    const int textsX = tile.right() + 1 + spacing;
    // On a narrow line the figures keep their width and the name gives way. With a 20 wide
    // checkbox, texts start at 68; figures 90 wide on a 300 wide line start at 178 and leave 100,
    // while a 190 wide line would give -10, which becomes 0.
    const QRect texts(textsX, line.y(), std::max(0, figures.x() - spacing - textsX), line.height());
    PaintedRow::drawPair(painter, texts, centreY,
                         {.first = {target.name, nameFont(), Theme::blText(), nameHeight_},
                          .second = {target.location, smallFont(), Theme::blSecondaryText(), locationHeight_},
                          .gap = textsGap_,
                          .alignment = Qt::AlignLeft});
}

CleanupTargetPainter::Action CleanupTargetPainter::action(const QEvent* event, const QRect& line) const
{
    switch (event->type()) {
    // Qt sends a double-click in place of the second press, so it is treated like one; each of the
    // two releases then asks for its own action.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const QPoint at = static_cast<const QMouseEvent*>(event)->position().toPoint();
        return checkBoxRect(line).contains(at) || revealRect(line).contains(at) ? Action::consumed
                                                                                : Action::none;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return Action::none;
        const QPoint at = mouse->position().toPoint();
        if (checkBoxRect(line).contains(at))
            return Action::toggle;
        return revealRect(line).contains(at) ? Action::reveal : Action::none;
    }
    case QEvent::KeyPress: {
        // The line plays no part for keys: the caller decides which row the key is meant for.
        const int key = static_cast<const QKeyEvent*>(event)->key();
        return key == Qt::Key_Space || key == Qt::Key_Select ? Action::toggle : Action::none;
    }
    default:
        return Action::none;
    }
}

bool CleanupTargetPainter::showRevealHelp(const QHelpEvent* event, QAbstractItemView* view, const QRect& line)
{
    // False leaves the caller free to handle the event otherwise. The hit test uses the widget
    // position, while the tooltip is placed by the global one.
    if (event->type() != QEvent::ToolTip || !revealRect(line).contains(event->pos()))
        return false;
    QToolTip::showText(event->globalPos(), L::tr(QStringLiteral("在 Finder 中显示")), view);
    return true;
}
