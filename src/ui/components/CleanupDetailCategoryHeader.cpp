/*
 * Works out the checkbox state and the two figures of a category row from an item and its tally of
 * ticked paths, afresh on each call and without keeping anything.
 */
#include "ui/components/CleanupDetailCategoryHeader.h"

#include "engine/Localization.h"

Qt::CheckState CleanupDetailCategoryHeader::checkState(const CleanupItem& item,
                                                       const SelectionFigures::ItemFigures& figures)
{
    return item.isSelected && figures.tickedTargets > 0 ? Qt::Checked : Qt::Unchecked;
}

QString CleanupDetailCategoryHeader::sizeText(const CleanupItem& item,
                                              const SelectionFigures::ItemFigures& figures)
{
    // A selection that adds up to 0 bytes also shows the item's total.
    const int64_t selected = figures.selectedBytes(item);
    return formattedBytes(selected >= 1 ? selected : item.bytes);
}

QString CleanupDetailCategoryHeader::pathsText(const CleanupItem& item,
                                               const SelectionFigures::ItemFigures& figures)
{
    // An unselected or uncleanable item with five paths reads 0/5, whatever the paths' own flags
    // say.
    const int64_t selected = item.isSelected && item.isCleanable ? figures.tickedTargets : 0;
    return L::tr(QStringLiteral("%d/%d 个路径"), {selected, int64_t(item.targets.size())});
}
