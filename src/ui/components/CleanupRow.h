#pragma once

#include "engine/Models.h"
#include "state/SelectionFigures.h"
#include "ui/components/RowCard.h"

#include <functional>

class ElidedLabel;
class IconTile;
class QBoxLayout;
class QCheckBox;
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
    // onSelect gets the state the user asked for; the owner writes it and shows the outcome with setItem.
    CleanupRow(const CleanupItem& item, std::function<void(bool selected)> onSelect,
               QWidget* parent = nullptr);

    // Shows the item in place: the same widgets, new texts and figures.
    void setItem(const CleanupItem& item) { setItem(item, SelectionFigures::ItemFigures::of(item)); }
    // The same with the item's ticked targets already counted (the store keeps them for its items).
    void setItem(const CleanupItem& item, const SelectionFigures::ItemFigures& figures);

private:
    std::function<void(bool)> onSelect_;
    bool shownChecked_ = false;
    // Counts setItem calls, so a click the owner did not answer shows the last state again.
    unsigned shownGeneration_ = 0;
    CleanupRisk shownRisk_;
    QCheckBox* checkBox_;
    IconTile* tile_;
    ElidedLabel* title_;
    QBoxLayout* titleLine_;
    RiskBadge* badge_;
    SymbolLabel* lock_;
    ElidedLabel* description_;
    QLabel* size_;
    QLabel* count_;
};
