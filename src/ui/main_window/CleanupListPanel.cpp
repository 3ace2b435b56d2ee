/*
 * Shows a module's cleanup items as rows and sends each row's selection change back to the store.
 * The store's signals then lead to refresh(), which renews the header count and the rows, so the
 * store stays the one holder of the selection. The module is read once at construction: the panel
 * must be made while its own module is the selected one, and later page changes do not alter it.
 */
#include "ui/main_window/CleanupListPanel.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/CleanupRow.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/ShownRefresh.h"
#include "ui/main_window/WindowState.h"

#include <QLabel>
#include <QVBoxLayout>

CleanupListPanel::CleanupListPanel(PanelContext& context, QString title, QWidget* parent)
    : ListCard(title, parent), context_(context), module_(context.state.selectedModule()),
      count_(setCount(QString())),
      rows_(
          column(), context.store, this,
          [this](const CleanupItem& item, std::shared_ptr<const Identifier> id) -> QWidget* {
              CleanerStore* store = &context_.store;
              // The handler keeps the shared identifier, not the item, whose data may since have
              // been replaced.
              return new CleanupRow(
                  item, [store, id](bool selected) { return store->setItemSelected(*id, selected); }, this);
          },
          [this](QWidget* row, const CleanupItem& item) {
              // The figures are asked for again on each update, as they come from the store.
              static_cast<CleanupRow*>(row)->setItem(item, context_.store.itemFigures(item));
          })
{
    setObjectName(QStringLiteral("cleanupList"));
    // The rows follow each store command before it returns.
    (new ShownRefresh(
         this, [this] { refresh(); }, ShownRefresh::Timing::atOnce))
        ->watch(&context.store, &CleanerStore::resultsChanged)
        ->watch(&context.store, &CleanerStore::selectionChanged)
        ->watch(&context.store, &CleanerStore::isScanningChanged)
        ->watch(&context.state, &WindowState::selectedFilterChanged);
    refresh();
}

void CleanupListPanel::refresh()
{
    const CleanerStore& store = context_.store;
    count_->setText(L::tr(QStringLiteral("%d 项已选择"), {store.selectedItemCount(module_)}));
    rows_.refresh(store, [&] { return store.itemIndices(module_, context_.state.selectedFilter()); });
}
