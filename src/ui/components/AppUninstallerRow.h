#pragma once

#include "engine/Models.h"
#include "ui/components/RowCard.h"
#include "ui/components/RowSkeleton.h"

#include <filesystem>
#include <optional>

class AppInfoPill;
class AppLeftoversDelegate;
class AppLeftoversModel;
class CheckRowsView;
class CleanerStore;
class ElidedLabel;
class PlainIconButton;
class QFrame;
class QLabel;
class QVBoxLayout;
class RiskBadge;
class SymbolLabel;

// The card of one application of the uninstaller: checkbox, the application's icon, name with risk badge
// and a running tag, bundle identifier and path, total size and leftover count, reveal and expand buttons,
// three fact pills, and when expanded the list of every target (the bundle first), painted rows of a model
// over the store's item. Ticks are store commands by the item's identifier; the store keeps the item's own
// flag in step with its targets.
class AppUninstallerRow : public RowCard
{
    Q_OBJECT
public:
    // The owner shows the store's record of the item after every change with setItem. The row starts
    // folded.
    AppUninstallerRow(CleanerStore& store, const CleanupItem& item, QWidget* parent = nullptr);

    // Shows the store's record in place; the record is read, not kept.
    void setItem(const CleanupItem& item);
    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);

    AppLeftoversModel* leftovers() const { return leftovers_; }
    CheckRowsView* leftoverList() const { return leftoverList_; }
    AppLeftoversDelegate* leftoverDelegate() const { return leftoverDelegate_; }

    // appInfo's count when the item has one, else the targets other than the bundle.
    static int64_t leftoverCount(const CleanupItem& item);
    // The expanded list grows with its rows up to this many and scrolls within beyond.
    static constexpr int shownLeftovers = 10;

private:
    void buildMainLine(QVBoxLayout* column, CleanupRisk risk);
    void buildFacts(QVBoxLayout* column);
    void buildLeftoverList(QVBoxLayout* column, const CleanupItem& current);
    void showItem(const CleanupItem& item);
    void showIcon(const CleanupItem& item);
    void showExpansion();

    CleanerStore& store_;
    Identifier itemId_;
    // The bundle: what the reveal button shows and whose icon is shown.
    std::optional<std::filesystem::path> appURL_;
    bool iconShown_ = false;
    bool expanded_ = false;

    RowSkeleton skeleton_;
    RiskBadge* badge_;
    QWidget* runningTag_;
    SymbolLabel* runningLabel_;
    ElidedLabel* bundleLine_;
    ElidedLabel* pathLine_;
    QLabel* size_;
    QLabel* leftoverCount_;
    PlainIconButton* reveal_;
    PlainIconButton* expand_;
    AppInfoPill* appPill_;
    AppInfoPill* leftoversPill_;
    AppInfoPill* statusPill_;
    QFrame* divider_;
    AppLeftoversModel* leftovers_;
    AppLeftoversDelegate* leftoverDelegate_;
    CheckRowsView* leftoverList_;
};
