#include "ui/main_window/CleanupListPanel.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/main_window/ItemRowBinding.h"
#include "ui/main_window/ListRows.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/WindowState.h"

CleanupListPanel::CleanupListPanel(PanelContext& context, QString title, QWidget* parent)
    : ListCard(title, parent)
{
    setObjectName(QStringLiteral("cleanupList"));
    CleanerStore& store = context.store;
    const CleanerModule module = context.state.selectedModule();
    setCount(L::tr(QStringLiteral("%d 项已选择"), {int64_t(store.selectedItems(module).size())}));

    const auto indices = store.itemIndices(module, context.state.selectedFilter());
    if (indices.empty()) {
        addRow(ListRows::emptyState(store.isScanning(), this));
        return;
    }
    for (const int index : indices) {
        QWidget* row = ListRows::cleanupRow(itemRowBinding(store, index), this);
        row->setProperty("itemIndex", index);
        addRow(row);
    }
}
