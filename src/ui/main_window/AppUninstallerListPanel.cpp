/*
 * Fills a list card with application rows and keeps its rows and header count in step with the
 * store and the item filter. The constructor hands rows_ one callback that makes a row and one
 * that gives an existing row its new item, then watches the signals that can change either.
 * refresh() reads everything afresh from the store and the window state, so it can run after any
 * signal, in any order.
 */
#include "ui/main_window/AppUninstallerListPanel.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/AppUninstallerRow.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/ShownRefresh.h"
#include "ui/main_window/WindowState.h"

AppUninstallerListPanel::AppUninstallerListPanel(PanelContext& context, QWidget* parent)
    : ListCard(L::tr(QStringLiteral("应用")), parent), context_(context), count_(setCount(QString())),
      rows_(
          column(), context.store, this,
          [this](const CleanupItem& item, std::shared_ptr<const Identifier>) -> QWidget* {
              // The update callback casts rows back to this type unchecked, so the two must change
              // together.
              return new AppUninstallerRow(context_.store, item, this);
          },
          [](QWidget* row, const CleanupItem& item) { static_cast<AppUninstallerRow*>(row)->setItem(item); })
{
    setObjectName(QStringLiteral("appUninstallerList"));
    // The rows follow each store command before it returns.
    (new ShownRefresh(
         this, [this] { refresh(); }, ShownRefresh::Timing::atOnce))
        ->watch(&context.store, &CleanerStore::resultsChanged)
        ->watch(&context.store, &CleanerStore::selectionChanged)
        ->watch(&context.store, &CleanerStore::isScanningChanged)
        ->watch(&context.state, &WindowState::selectedFilterChanged);
    refresh();
}

void AppUninstallerListPanel::refresh()
{
    const CleanerStore& store = context_.store;
    // The page is only shown for the uninstaller, so this counts the selected applications.
    count_->setText(
        L::tr(QStringLiteral("%d 个待卸载"), {store.selectedItemCount(CleanerModule::appUninstaller)}));
    rows_.refresh(store, [&] {
        return store.itemIndices(CleanerModule::appUninstaller, context_.state.selectedFilter());
    });
}
