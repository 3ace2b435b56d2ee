#pragma once

#include "engine/Models.h"
#include "ui/components/Binding.h"
#include "ui/components/RowCard.h"

class ElidedLabel;
class IconTile;
class PlainIconButton;
class QBoxLayout;
class QCheckBox;
class QLabel;
class RiskBadge;
class SymbolLabel;

// The card of one large file: checkbox, icon tile, file name with risk badge, folder, modification text and
// extension, size, and a button that reveals the file in the file manager. What it shows of the file comes
// from the item's first (only) target.
class LargeFileRow : public RowCard
{
    Q_OBJECT
public:
    explicit LargeFileRow(Binding<CleanupItem> item, QWidget* parent = nullptr);

    // The size column's width: room for the widest size text in the row's font.
    static int sizeColumnWidth();

    // Shows the item as the binding reads now.
    void refresh();

    // The upper-cased extension of the first target, or "文件" (translated) when there is none.
    static QString extensionText(const CleanupItem& item);

private:
    Binding<CleanupItem> item_;
    CleanupRisk shownRisk_;
    QCheckBox* checkBox_;
    IconTile* tile_;
    ElidedLabel* title_;
    QBoxLayout* titleLine_;
    RiskBadge* badge_;
    ElidedLabel* location_;
    SymbolLabel* modified_;
    SymbolLabel* extension_;
    QLabel* size_;
    QLabel* count_;
    PlainIconButton* reveal_;
};
