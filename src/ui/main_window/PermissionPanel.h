#pragma once

#include "engine/Models.h"
#include "ui/components/Theme.h"

#include <vector>

class CleanerStore;
class QLabel;
class QVBoxLayout;
struct PanelContext;

// The "权限状态" card: one row per permission hint, the Full Disk Access button and the recheck button.
// Follows the store in place: the shield and the hint rows change, the buttons stay.
class PermissionPanel final : public GlassPanel
{
    Q_OBJECT
public:
    PermissionPanel(PanelContext& context, QWidget* parent);

    // The store's hints, or one granted placeholder until the window has read them.
    static std::vector<PermissionHint> activeHints(const CleanerStore& store);

private:
    void refresh();

    PanelContext& context_;
    QLabel* shield_;
    QVBoxLayout* hints_;
    std::vector<PermissionHint> shownHints_;
};
