#include "ui/main_window/AppUninstallerListPanel.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/AppUninstallerRow.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/WindowState.h"

#include <QLabel>
#include <QVBoxLayout>

AppUninstallerListPanel::AppUninstallerListPanel(PanelContext& context, QWidget* parent)
    : ListCard(L::tr(QStringLiteral("应用")), parent), context_(context), count_(setCount(QString())),
      rows_(
          column(), this,
          [this](const CleanupItem& item, std::shared_ptr<const Identifier>) -> QWidget* {
              return new AppUninstallerRow(context_.store, item, this);
          },
          [](QWidget* row, const CleanupItem& item) { static_cast<AppUninstallerRow*>(row)->setItem(item); })
{
    setObjectName(QStringLiteral("appUninstallerList"));
    connect(&context.store, &CleanerStore::resultsChanged, this, &AppUninstallerListPanel::changed);
    connect(&context.store, &CleanerStore::selectionChanged, this, &AppUninstallerListPanel::changed);
    connect(&context.store, &CleanerStore::isScanningChanged, this, &AppUninstallerListPanel::changed);
    connect(&context.state, &WindowState::selectedFilterChanged, this, &AppUninstallerListPanel::changed);
    refresh();
}

void AppUninstallerListPanel::changed()
{
    if (isVisible())
        refresh();
    else
        stale_ = true;
}

void AppUninstallerListPanel::showEvent(QShowEvent* event)
{
    ListCard::showEvent(event);
    if (stale_)
        refresh();
}

void AppUninstallerListPanel::refresh()
{
    stale_ = false;
    const CleanerStore& store = context_.store;
    // The page is only shown for the uninstaller, so this counts the selected applications.
    count_->setText(
        L::tr(QStringLiteral("%d 个待卸载"), {store.selectedItemCount(CleanerModule::appUninstaller)}));
    rows_.show(store.cleanupItems(),
               store.itemIndices(CleanerModule::appUninstaller, context_.state.selectedFilter()),
               store.isScanning());
}
