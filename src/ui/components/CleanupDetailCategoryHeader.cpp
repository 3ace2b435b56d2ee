#include "ui/components/CleanupDetailCategoryHeader.h"

#include "engine/Localization.h"

#include <algorithm>

namespace {
int64_t tickedPaths(const CleanupItem& item)
{
    return std::count_if(item.targets.begin(), item.targets.end(),
                         [](const CleanupTarget& target) { return target.isSelected; });
}
} // namespace

Qt::CheckState CleanupDetailCategoryHeader::checkState(const CleanupItem& item)
{
    return item.isSelected && item.hasSelectedTarget() ? Qt::Checked : Qt::Unchecked;
}

QString CleanupDetailCategoryHeader::sizeText(const CleanupItem& item)
{
    const int64_t selected = item.selectedBytes();
    return formattedBytes(selected >= 1 ? selected : item.bytes);
}

QString CleanupDetailCategoryHeader::pathsText(const CleanupItem& item)
{
    const int64_t selected = item.isSelected && item.isCleanable ? tickedPaths(item) : 0;
    return L::tr(QStringLiteral("%d/%d 个路径"), {selected, int64_t(item.targets.size())});
}
