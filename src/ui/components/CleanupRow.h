#pragma once

#include "engine/Models.h"
#include "state/SelectionFigures.h"
#include "ui/components/RowCard.h"
#include "ui/components/RowSkeleton.h"

#include <functional>

class ElidedLabel;
class QLabel;
class RiskBadge;
class SymbolLabel;

// The selectable card of one cleanup item in the item lists: checkbox, icon tile, title with risk badge (and
// a lock label when the item can only be previewed), description, and the size and file count, which switch
// to the selected figures while the item is selected.
class CleanupRow : public RowCard
{
    Q_OBJECT
public:
    // onSelect gets the state the user asked for and tells whether the owner took it; the owner shows the
    // outcome with setItem, and a click it did not take shows the item as it was.
    CleanupRow(const CleanupItem& item, std::function<bool(bool selected)> onSelect,
               QWidget* parent = nullptr);

    // Shows the item in place: the same widgets, new texts and figures.
    void setItem(const CleanupItem& item) { setItem(item, SelectionFigures::ItemFigures::of(item)); }
    // The same with the item's ticked targets already counted (the store keeps them for its items).
    void setItem(const CleanupItem& item, const SelectionFigures::ItemFigures& figures);

private:
    std::function<bool(bool)> onSelect_;
    RowSkeleton skeleton_;
    RiskBadge* badge_;
    SymbolLabel* lock_;
    ElidedLabel* description_;
    QLabel* size_;
    QLabel* count_;
};
