#include "ui/main_window/AppUninstallerListPanel.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/main_window/ItemRowBinding.h"
#include "ui/main_window/ListRows.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/WindowState.h"

namespace {
// A row's disclosure state, kept by the window across rebuilds; it starts folded.
Binding<bool> expansion(PanelContext& context, const Identifier& itemId)
{
    const QString key = QStringLiteral("appUninstaller/") + itemId.toString(QUuid::WithoutBraces);
    return Binding<bool>{[&context, key] { return context.isExpanded && context.isExpanded(key); },
                         [&context, key](const bool& expanded) {
                             if (context.setExpanded)
                                 context.setExpanded(key, expanded);
                         }};
}
} // namespace

AppUninstallerListPanel::AppUninstallerListPanel(PanelContext& context, QWidget* parent)
    : ListCard(L::tr(QStringLiteral("应用")), parent)
{
    setObjectName(QStringLiteral("appUninstallerList"));
    CleanerStore& store = context.store;
    // The page is only shown for the uninstaller, so this counts the selected applications.
    setCount(L::tr(QStringLiteral("%d 个待卸载"),
                   {int64_t(store.selectedItems(context.state.selectedModule()).size())}));

    const auto indices = store.itemIndices(CleanerModule::appUninstaller, context.state.selectedFilter());
    if (indices.empty()) {
        addRow(ListRows::emptyState(store.isScanning(), this));
        return;
    }
    for (const int index : indices) {
        const Identifier itemId = store.cleanupItems()[size_t(index)].id;
        QWidget* row =
            ListRows::appUninstallerRow(itemRowBinding(store, index), expansion(context, itemId), this);
        row->setProperty("itemIndex", index);
        addRow(row);
    }
}
