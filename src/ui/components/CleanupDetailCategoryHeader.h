#pragma once

#include "engine/Models.h"
#include "ui/components/Binding.h"

#include <QWidget>

class IconTile;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class RiskBadge;
class ElidedLabel;

// The label of one category of the pre-clean detail sheet: the item's checkbox, icon tile, title with risk
// badge, description, and its size with the selected and total path counts. A click outside the checkbox
// asks for the category to open or close.
class CleanupDetailCategoryHeader : public QWidget
{
    Q_OBJECT
public:
    explicit CleanupDetailCategoryHeader(Binding<CleanupItem> item, QWidget* parent = nullptr);

    // Shows the item as the binding reads now.
    void refresh();

    // The figures on the right.
    static QString sizeText(const CleanupItem& item);
    static QString pathsText(const CleanupItem& item);

signals:
    void toggleRequested();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Binding<CleanupItem> item_;
    QCheckBox* checkBox_;
    IconTile* tile_;
    QLabel* title_;
    QHBoxLayout* titleLine_;
    RiskBadge* badge_ = nullptr;
    CleanupRisk shownRisk_{};
    ElidedLabel* description_;
    QLabel* size_;
    QLabel* paths_;
};
