/*
 * Draws the rows of the pre-clean tree and turns clicks and keys on them into actions. Painting,
 * size hints, input and tooltips each begin with the row's kind and branch on it. Row heights are
 * worked out once in the constructor, and the same rectangle helpers serve drawing and hit tests,
 * so a change to one moves the other along. Records are looked up through CleanupDetailModel at
 * each call and a row whose record is gone is left unpainted. Ticks go to the model's setData,
 * reveals go to Workspace, and opening a category is only requested by signal.
 */
#include "ui/components/CleanupDetailDelegate.h"

#include "engine/Localization.h"
#include "ui/components/IconTile.h"
#include "ui/components/Icons.h"
#include "ui/components/PaintedRow.h"
#include "ui/components/RiskBadge.h"
#include "ui/components/Theme.h"
#include "ui/components/Workspace.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QTreeView>
#include <algorithm>

using RowKind = CleanupDetailModel::RowKind;
using PaintedRow::drawPair;
using PaintedRow::elided;
using PaintedRow::lineHeight;
using PaintedRow::pairWidth;

namespace {
// The fonts of the rows, each a fixed size.
QFont sectionFont()
{
    return Theme::font(11, QFont::DemiBold);
}
QFont headerTitleFont()
{
    return Theme::font(13, QFont::DemiBold);
}
QFont headerDescriptionFont()
{
    return Theme::font(11);
}
QFont headerSizeFont()
{
    return Theme::font(12, QFont::Bold);
}
// The path count under a header's size. Like the other fonts it is both measured in the
// constructor and drawn with, so a larger size here also raises the rows.
QFont smallFont()
{
    return Theme::font(10);
}

QFont candidateNameFont()
{
    return Theme::font(13, QFont::DemiBold);
}
QFont candidateSizeFont()
{
    return Theme::font(12, QFont::DemiBold);
}

// The chevron gets a column of 18 and its glyph of 15 is centred in it, which leaves (18 - 15) / 2
// = 1 pixel on the left and above.
constexpr int chevronSide = 18;
constexpr int headerTile = 30;
constexpr int candidateTile = 30;
// A largest file's line: padding 4 above and below, 10 between tile, texts and size.
constexpr int candidatePadding = 4;
constexpr int candidateGap = 10;
constexpr int glyphSide = 15;

// A row from x 0 with width 600 gives a content from 20 with width 560; the height is untouched.
QRect content(const QRect& row)
{
    return row.adjusted(CleanupDetailDelegate::margin, 0, -CleanupDetailDelegate::margin, 0);
}

// A path row's line: under its header's checkbox, inside the list's margins.
QRect targetLine(const QRect& row)
{
    return content(row).adjusted(CleanupDetailDelegate::pathIndent, 0, 0, 0);
}

// Null for an index of another model, such as a proxy, and for an invalid index. The callers test
// for it and then draw or reveal nothing.
const CleanupDetailModel* detailModel(const QModelIndex& index)
{
    return qobject_cast<const CleanupDetailModel*>(index.model());
}

// Asks through data rather than through detailModel, so the kind is known even when the row's
// record can't be found at the moment.
RowKind kindOf(const QModelIndex& index)
{
    return RowKind(index.data(CleanupDetailModel::KindRole).toInt());
}
} // namespace

// Measures everything once. The fonts have fixed sizes, so sizeHint can answer from these numbers
// without measuring text for each row.
CleanupDetailDelegate::CleanupDetailDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
    // A checkbox without a label, as the rows' widgets had: its width sets where the tiles start.
    QCheckBox sample;
    checkBoxWidth_ = sample.sizeHint().width();
    const int checkBoxHeight = sample.sizeHint().height();
    // 10 above the title and 4 below it; paintSection takes off the same two amounts to find the
    // text line.
    sectionHeight_ = 10 + lineHeight(sectionFont()) + 4;
    // The title shares its line with the badge, so the taller of the two counts. Only the badge's
    // height matters here, which is why one risk is enough to measure. The 2 is the gap
    // paintCategory leaves above the description.
    const int headerTexts =
        std::max(lineHeight(headerTitleFont()), RiskBadge::paintedSize(CleanupRisk::safe).height()) + 2 +
        lineHeight(headerDescriptionFont());
    const int headerFigures = lineHeight(headerSizeFont()) + 2 + lineHeight(smallFont());
    // One pixel of divider above each category, then the block's margins of 6.
    categoryHeight_ = 1 + 6 + std::max({headerTile, headerTexts, headerFigures, checkBoxHeight}) + 6;
    // The texts or the tile, whichever is taller, decide the height: texts of 36 beside the tile
    // of 30 give 36 + 2 * 4 = 44.
    const int candidateTexts = lineHeight(candidateNameFont()) + 2 + lineHeight(headerDescriptionFont());
    candidateHeight_ = 2 * candidatePadding + std::max(candidateTile, candidateTexts);
}

// The width is the one offered and the height depends on the kind alone, except for the first row.
// With a section height of 30, row 0 gets 34 and the later section title 30.
QSize CleanupDetailDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int width = option.rect.width();
    switch (kindOf(index)) {
    case RowKind::sectionHeader:
        // The list's top margin of 4 sits above the first section.
        return {width, sectionHeight_ + (index.row() == 0 ? 4 : 0)};
    case RowKind::candidate:
        return {width, candidateHeight_};
    case RowKind::category:
        return {width, categoryHeight_};
    case RowKind::target:
        return {width, target_.height()};
    }
    // Reached only by a value outside the enum.
    return {width, target_.height()};
}

// Used by both paintCategory and editorEvent, so the box reacts where it is drawn. Kinds other
// than a category get the geometry of a path row.
QRect CleanupDetailDelegate::checkBoxRect(const QRect& row, RowKind kind) const
{
    const QRect inner = content(row);
    if (kind == RowKind::category) {
        const int top = row.y() + 1;
        // Starts below the divider's pixel and runs down the whole rest of the row, so the area
        // that takes clicks is taller than the box itself. For a row at x 0 it begins at 20 + 18 +
        // 6 = 44, which is also where a path's line begins, 20 + 24.
        return {inner.x() + chevronSide + 6, top, checkBoxWidth_, row.height() - 1};
    }
    return target_.checkBoxRect(targetLine(row));
}

QRect CleanupDetailDelegate::revealRect(const QRect& row) const
{
    return CleanupTargetPainter::revealRect(targetLine(row));
}

void CleanupDetailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    // The helpers change pen and font and some return early when a record is missing. Saving and
    // restoring here, around all of them, keeps those changes from leaking into the next row.
    painter->save();
    switch (kindOf(index)) {
    case RowKind::sectionHeader:
        paintSection(*painter, option.rect, index);
        break;
    case RowKind::candidate:
        paintCandidate(*painter, option, index);
        break;
    case RowKind::category:
        paintCategory(*painter, option, index);
        break;
    case RowKind::target:
        paintTarget(*painter, option, index);
        break;
    }
    painter->restore();
}

void CleanupDetailDelegate::paintSection(QPainter& painter, const QRect& row, const QModelIndex& index) const
{
    // The difference in heights is the extra 4 of the first row and 0 elsewhere. With a section
    // height of 30 and a row of 34 the text starts at 14 and ends 4 above the bottom, which leaves
    // the 16 of its line.
    const QRect inner = content(row).adjusted(0, row.height() - sectionHeight_ + 10, 0, -4);
    painter.setFont(sectionFont());
    painter.setPen(Theme::blSecondaryText());
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
}

// Lays the line out from both ends: the tile on the left, the size on the right at its full width,
// and the texts in what is left between them.
void CleanupDetailDelegate::paintCandidate(QPainter& painter, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
    const CleanupDetailModel* model = detailModel(index);
    const FileCandidate* file = model ? model->candidate(index) : nullptr;
    if (!file)
        return;
    const QRect inner = content(option.rect);
    const int centreY = option.rect.center().y();
    const QColor indigo = Theme::color(Tint::indigo);
    const QRect tile(inner.x(), centreY - candidateTile / 2, candidateTile, candidateTile);
    IconTile::paint(painter, tile, file->symbol, 16, indigo, Theme::withAlpha(indigo, 0.1), 8,
                    painter.device()->devicePixelRatioF());

    // The size is never shortened.
    const int sizeWidth = QFontMetrics(candidateSizeFont()).horizontalAdvance(file->size);
    painter.setFont(candidateSizeFont());
    painter.setPen(Theme::blText());
    // QRect's right() is the last pixel inside, hence the + 1. A content from 20 with width 560
    // has right() 579, so a size 60 wide starts at 580 - 60 = 520.
    painter.drawText(QRect(inner.right() + 1 - sizeWidth, option.rect.y(), sizeWidth, option.rect.height()),
                     Qt::AlignRight | Qt::AlignVCenter, file->size);

    const int textsX = tile.right() + 1 + candidateGap;
    // In the same row the texts start at 20 + 30 + 10 = 60 and get 580 - 60 - 10 - 60 = 450. A
    // list too narrow for the size would make this negative, so it stops at 0.
    const int textsWidth = std::max(0, inner.right() + 1 - sizeWidth - candidateGap - textsX);
    drawPair(painter, QRect(textsX, option.rect.y(), textsWidth, option.rect.height()), centreY,
             {.first = {.text = elided(file->name, candidateNameFont(), textsWidth),
                        .font = candidateNameFont(),
                        .colour = Theme::blText()},
              .second = {.text = elided(index.data(CleanupDetailModel::DetailTextRole).toString(),
                                        headerDescriptionFont(), textsWidth),
                         .font = headerDescriptionFont(),
                         .colour = Theme::blSecondaryText()},
              .gap = 2,
              .alignment = Qt::AlignLeft});
}

// Works from the left as far as the tile, then from the right for the figures, and gives title and
// description the space between. The figures must therefore be measured before the texts are
// shortened.
void CleanupDetailDelegate::paintCategory(QPainter& painter, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    const CleanupDetailModel* model = detailModel(index);
    const CleanupItem* item = model ? model->item(index) : nullptr;
    if (!item)
        return;
    const QRect row = option.rect;
    const QRect inner = content(row);
    const qreal ratio = painter.device()->devicePixelRatioF();
    // The divider between categories; the first one follows the section title directly.
    if (index.row() > model->categoryIndex(0).row())
        painter.fillRect(QRect(inner.x(), row.y(), inner.width(), 1), QColor(0, 0, 0, 26));
    // The middle of the row without the divider's pixel: a row at y 0 and 43 high gives 1 + 42 / 2
    // = 22.
    const int centreY = row.y() + 1 + (row.height() - 1) / 2;

    // Whether the category is open is known to the tree alone. Painted by a widget that is not a
    // QTreeView, the row shows the closed chevron.
    const auto* tree = qobject_cast<const QTreeView*>(option.widget);
    const bool expanded = tree && tree->isExpanded(index);
    const QRect chevron(inner.x(), centreY - chevronSide / 2, chevronSide, chevronSide);
    painter.drawPixmap(
        chevron.x() + (chevronSide - glyphSide) / 2, chevron.y() + (chevronSide - glyphSide) / 2,
        Icons::pixmap(expanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"),
                      Theme::blSecondaryText(), glyphSide, ratio));

    const QRect box = checkBoxRect(row, RowKind::category);
    PaintedRow::paintCheckBox(painter, option, box, Qt::CheckState(index.data(Qt::CheckStateRole).toInt()),
                              item->isCleanable);

    const QRect tile(box.right() + 1 + 12, centreY - headerTile / 2, headerTile, headerTile);
    const QColor tint = Theme::color(item->tint);
    IconTile::paint(painter, tile, item->symbol, 16, tint, Theme::withAlpha(tint, 0.12), 8, ratio);

    const QString size = index.data(CleanupDetailModel::SizeTextRole).toString();
    const QString paths = index.data(CleanupDetailModel::DetailTextRole).toString();
    // Measured with the same fonts that drawPair is given below; a font changed in one place only
    // would make the column too narrow or too wide.
    const int figuresWidth = pairWidth(size, headerSizeFont(), paths, smallFont());
    const QRect figures(inner.right() + 1 - figuresWidth, row.y(), figuresWidth, row.height());
    drawPair(painter, figures, centreY,
             {.first = {.text = size, .font = headerSizeFont(), .colour = Theme::blText()},
              .second = {.text = paths, .font = smallFont(), .colour = Theme::blSecondaryText()},
              .gap = 2,
              .alignment = Qt::AlignRight});

    const int textsX = tile.right() + 1 + 12;
    const int textsWidth = std::max(0, figures.x() - 12 - textsX);
    const QSize badge = RiskBadge::paintedSize(item->risk);
    const int titleLine = std::max(lineHeight(headerTitleFont()), badge.height());
    const int descriptionLine = lineHeight(headerDescriptionFont());
    const int top = centreY - (titleLine + 2 + descriptionLine) / 2;
    const QFontMetrics titleMetrics(headerTitleFont());
    // Room for the badge and the gap of 6 is kept free first: with 300 for the texts and a badge
    // of 50 the title may take 244. A long title is shortened and the badge still fits.
    const QString title = elided(item->title, headerTitleFont(), std::max(0, textsWidth - 6 - badge.width()));
    painter.setFont(headerTitleFont());
    painter.setPen(Theme::blText());
    painter.drawText(QRect(textsX, top, textsWidth, titleLine), Qt::AlignLeft | Qt::AlignVCenter, title);
    // The badge follows the title as drawn, so the shortened text is measured, not item->title.
    RiskBadge::paint(
        painter,
        QPoint(textsX + titleMetrics.horizontalAdvance(title) + 6, top + (titleLine - badge.height()) / 2),
        item->risk, ratio);
    painter.setFont(headerDescriptionFont());
    painter.setPen(Theme::blSecondaryText());
    painter.drawText(QRect(textsX, top + titleLine + 2, textsWidth, descriptionLine),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     elided(item->description, headerDescriptionFont(), textsWidth));
}

void CleanupDetailDelegate::paintTarget(QPainter& painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    // For a path row item() gives the category's item that owns the path. Either record can be
    // missing while the store's list is being replaced.
    const CleanupDetailModel* model = detailModel(index);
    const CleanupTarget* target = model ? model->target(index) : nullptr;
    const CleanupItem* owner = model ? model->item(index) : nullptr;
    if (!target || !owner)
        return;
    // The row number is the path's position among the item's targets. The tick is read from the
    // store's item, not from the model's own copy of the flags.
    target_.paint(painter, option, targetLine(option.rect), *target,
                  owner->targets.isSelected(size_t(index.row())), owner->isCleanable);
}

// True means the event was dealt with here; false leaves it to the view. Section titles take no
// input, and largest files have a handler of their own.
bool CleanupDetailDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                        const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const RowKind kind = kindOf(index);
    if (kind == RowKind::candidate)
        return candidateEvent(event, option, index);
    if (kind != RowKind::category && kind != RowKind::target)
        return false;
    const bool checkable = index.flags() & Qt::ItemIsUserCheckable;
    // Shared by a path's row, a click on a header's box and the keys on a header. The new state is
    // the opposite of the one the model reports now.
    const auto toggle = [&] {
        const auto state = Qt::CheckState(index.data(Qt::CheckStateRole).toInt());
        if (checkable)
            model->setData(index, state == Qt::Checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        // True also when the item can't be ticked: a click on its disabled box is swallowed and
        // doesn't open or close the category instead.
        return true;
    };
    if (kind == RowKind::target) {
        // Given the same line rectangle as paintTarget uses, so that the painter finds its
        // checkbox and magnifier where it drew them.
        switch (target_.action(event, targetLine(option.rect))) {
        case CleanupTargetPainter::Action::none:
            return false;
        case CleanupTargetPainter::Action::consumed:
            return true;
        case CleanupTargetPainter::Action::toggle:
            return toggle();
        case CleanupTargetPainter::Action::reveal:
            // No existence test: a path removed since the scan is handed over all the same.
            if (const CleanupDetailModel* detail = detailModel(index))
                if (const CleanupTarget* target = detail->target(index))
                    Workspace::reveal(target->url.path());
            return true;
        }
        return false;
    }
    // Only category headers get this far.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Presses on the checkbox are its alone; the release acts.
        return checkBoxRect(option.rect, kind)
            .contains(static_cast<QMouseEvent*>(event)->position().toPoint());
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const QPoint at = mouse->position().toPoint();
        // The box lies inside the row, so it has to be tested before the row; the other way round
        // a click on it would open the category.
        if (checkBoxRect(option.rect, kind).contains(at))
            return toggle();
        if (option.rect.contains(at)) {
            // Nothing is opened here. The receiver of the signal changes the tree, and the chevron
            // follows from isExpanded at the next paint.
            emit expansionToggleRequested(index);
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Other keys go back to the view, which keeps its own navigation.
        if (key->key() != Qt::Key_Space && key->key() != Qt::Key_Select)
            return false;
        return toggle();
    }
    default:
        return false;
    }
}

bool CleanupDetailDelegate::candidateEvent(QEvent* event, const QStyleOptionViewItem& option,
                                           const QModelIndex& index)
{
    // The whole line is one button: a click, or Space on the current line, shows the file in the file
    // manager and leaves the sheet open. Return stays the sheet's Done.
    bool reveal = false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The press makes the line the list's current one, as the keyboard would.
        return false;
    case QEvent::MouseButtonDblClick:
        // The second press of a double click reveals nothing a second time.
        return true;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A release outside the line, after dragging away from it, reveals nothing, and neither
        // does another button.
        reveal = mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        reveal = key == Qt::Key_Space || key == Qt::Key_Select;
        break;
    }
    default:
        return false;
    }
    if (!reveal)
        return false;
    if (const CleanupDetailModel* model = detailModel(index))
        if (const FileCandidate* file = model->candidate(index))
            Workspace::reveal(file->url);
    return true;
}

// The magnifier's tip is tried first. Everywhere else a tip still showing from it is taken down.
// The base class is not called, so a ToolTipRole of the model would have no effect here.
bool CleanupDetailDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                      const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (kindOf(index) == RowKind::target &&
        CleanupTargetPainter::showRevealHelp(event, view, targetLine(option.rect)))
        return true;
    QToolTip::hideText();
    return kindOf(index) == RowKind::target || kindOf(index) == RowKind::category;
}
