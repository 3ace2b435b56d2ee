#include "ui/components/CleanupDetailCategoryHeader.h"

#include "engine/Localization.h"

Qt::CheckState CleanupDetailCategoryHeader::checkState(const CleanupItem& item,
                                                       const SelectionFigures::ItemFigures& figures)
{
    const int64_t ticked = item.isSelected ? figures.tickedTargets : 0;
    if (ticked == 0)
        return Qt::Unchecked;
    return size_t(ticked) == item.targets.size() ? Qt::Checked : Qt::PartiallyChecked;
}

QString CleanupDetailCategoryHeader::sizeText(const CleanupItem& item,
                                              const SelectionFigures::ItemFigures& figures)
{
    const int64_t selected = figures.selectedBytes(item);
    return formattedBytes(selected >= 1 ? selected : item.bytes);
}

QString CleanupDetailCategoryHeader::pathsText(const CleanupItem& item,
                                               const SelectionFigures::ItemFigures& figures)
{
    const int64_t selected = item.isSelected && item.isCleanable ? figures.tickedTargets : 0;
    return L::tr(QStringLiteral("%d/%d 个路径"), {selected, int64_t(item.targets.size())});
}
