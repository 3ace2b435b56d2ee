#pragma once

#include "engine/Models.h"
#include "ui/components/Binding.h"
#include "ui/components/RowCard.h"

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
    explicit CleanupRow(Binding<CleanupItem> item, QWidget* parent = nullptr);

    // Shows the item as the binding reads now.
    void refresh();

private:
    Binding<CleanupItem> item_;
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
