#pragma once

#include "engine/Models.h"

#include <QString>
#include <Qt>

// What the label of one category of the pre-clean sheet shows beside its icon, title and description:
// the checkbox's state and the figures on the right. The sheet's delegate paints it.
struct CleanupDetailCategoryHeader
{
    // Ticked when the item is selected with some path ticked, else unticked: the same box as the item's
    // row on its page, so a click clears a partly ticked item in both places.
    static Qt::CheckState checkState(const CleanupItem& item);
    // The selected size, or the total when nothing is selected.
    static QString sizeText(const CleanupItem& item);
    // "x/y paths": the ticked paths of a selected, cleanable item and all its paths.
    static QString pathsText(const CleanupItem& item);
};
