#pragma once

#include "engine/Models.h"
#include "state/SelectionFigures.h"

#include <QString>
#include <Qt>

// What the label of one category of the pre-clean sheet shows beside its icon, title and description:
// the checkbox's state and the figures on the right. The sheet's delegate paints it.
struct CleanupDetailCategoryHeader
{
    // Ticked when the item is selected with some path ticked, else unticked: the same box as the item's
    // row on its page, so a click clears a partly ticked item in both places. The figures are the item's
    // ticked targets (the store keeps them for its items).
    static Qt::CheckState checkState(const CleanupItem& item, const SelectionFigures::ItemFigures& figures);
    // The selected size, or the total when nothing is selected.
    static QString sizeText(const CleanupItem& item, const SelectionFigures::ItemFigures& figures);
    // "x/y paths": the ticked paths of a selected, cleanable item and all its paths.
    static QString pathsText(const CleanupItem& item, const SelectionFigures::ItemFigures& figures);

    static Qt::CheckState checkState(const CleanupItem& item)
    {
        return checkState(item, SelectionFigures::ItemFigures::of(item));
    }
    static QString sizeText(const CleanupItem& item)
    {
        return sizeText(item, SelectionFigures::ItemFigures::of(item));
    }
    static QString pathsText(const CleanupItem& item)
    {
        return pathsText(item, SelectionFigures::ItemFigures::of(item));
    }
};
