#pragma once

#include "engine/Models.h"
#include "ui/components/Binding.h"
#include "ui/components/RowCard.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

class AppInfoPill;
class CleanupTargetRow;
class ElidedLabel;
class IconTile;
class PlainIconButton;
class QBoxLayout;
class QCheckBox;
class QFrame;
class QLabel;
class RiskBadge;
class SymbolLabel;

// The card of one application of the uninstaller: checkbox, the application's icon, name with risk badge
// and a running tag, bundle identifier and path, total size and leftover count, reveal and expand buttons,
// three fact pills, and when expanded one target row per target (the bundle first). A change made in the
// expanded list sets the item's own flag to whether any target is still selected.
class AppUninstallerRow : public RowCard
{
    Q_OBJECT
public:
    // onSelect gets the state asked for the whole application, onSelectTarget that of one target of the
    // expanded list; the owner writes it and shows the outcome with setItem. The row starts folded.
    AppUninstallerRow(const CleanupItem& item, std::function<void(bool selected)> onSelect,
                      std::function<void(const Identifier& targetId, bool selected)> onSelectTarget,
                      QWidget* parent = nullptr);

    // Shows the item in place.
    void setItem(const CleanupItem& item);
    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);

    // appInfo's count when the item has one, else the targets other than the bundle.
    static int64_t leftoverCount(const CleanupItem& item);

private:
    Binding<CleanupTarget> targetBinding(size_t index, const CleanupTarget& initial);
    void showTargets(const CleanupItem& item);
    void showIcon(const CleanupItem& item);

    void showItem();

    std::function<void(bool)> onSelect_;
    std::function<void(const Identifier&, bool)> onSelectTarget_;
    // The last item shown; the expanded list's target rows read their target from it.
    CleanupItem item_;
    bool expanded_ = false;
    bool shownChecked_ = false;
    unsigned shownGeneration_ = 0;
    CleanupRisk shownRisk_;
    // The bundle whose icon is shown; looked up again only when it changes.
    std::optional<std::filesystem::path> iconPath_;
    bool iconShown_ = false;

    QCheckBox* checkBox_;
    IconTile* icon_;
    ElidedLabel* title_;
    QBoxLayout* titleLine_;
    RiskBadge* badge_;
    QWidget* runningTag_;
    SymbolLabel* runningLabel_;
    ElidedLabel* bundleLine_;
    ElidedLabel* pathLine_;
    QLabel* size_;
    QLabel* leftovers_;
    PlainIconButton* reveal_;
    PlainIconButton* expand_;
    AppInfoPill* appPill_;
    AppInfoPill* leftoversPill_;
    AppInfoPill* statusPill_;
    QFrame* divider_;
    QWidget* targetList_;
    std::vector<CleanupTargetRow*> targetRows_;
};
