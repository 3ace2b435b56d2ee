#pragma once

#include "engine/Models.h"
#include "ui/components/RowCard.h"
#include "ui/components/RowSkeleton.h"

#include <filesystem>
#include <functional>
#include <optional>

class ElidedLabel;
class PlainIconButton;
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
    // onSelect gets the state the user asked for; the owner writes it and shows the outcome with setItem.
    LargeFileRow(const CleanupItem& item, std::function<void(bool selected)> onSelect,
                 QWidget* parent = nullptr);

    // Shows the item in place.
    void setItem(const CleanupItem& item);

    // The size column's width: room for the widest size text in the row's font.
    static int sizeColumnWidth();

    // The upper-cased extension of the first target, or "文件" (translated) when there is none.
    static QString extensionText(const CleanupItem& item);

private:
    std::function<void(bool)> onSelect_;
    std::optional<std::filesystem::path> revealed_;
    RowSkeleton skeleton_;
    RiskBadge* badge_;
    ElidedLabel* location_;
    SymbolLabel* modified_;
    SymbolLabel* extension_;
    QLabel* size_;
    QLabel* count_;
    PlainIconButton* reveal_;
};
