/*
 * Starts a scan or cancels the running one, depending on the store's state at the moment of the
 * click. Both store signals lead to refresh(), which derives text, icon and enabled state afresh,
 * so the button keeps no state of its own that could drift.
 */
#include "ui/main_window/ScanButton.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/Icons.h"
#include "ui/main_window/PanelContext.h"

ScanButton::ScanButton(PanelContext& context, const QString& title, const QString& icon, QWidget* parent)
    : PrimaryActionButton(QString(), parent), context_(context), title_(title), icon_(icon)
{
    setObjectName(QStringLiteral("scanButton"));
    setIconSize({16, 16});
    connect(this, &QPushButton::clicked, this, &ScanButton::activate);
    connect(&context.store, &CleanerStore::isScanningChanged, this, &ScanButton::refresh);
    connect(&context.store, &CleanerStore::isCleaningChanged, this, &ScanButton::refresh);
    // Gives the button its first text and icon, as the base class was built with an empty text.
    refresh();
}

void ScanButton::refresh()
{
    const bool scanning = context_.store.isScanning();
    setText(scanning ? L::tr(QStringLiteral("取消扫描")) : title_);
    setIcon(Icons::icon(scanning ? QStringLiteral("xmark.circle") : icon_, Qt::white, 16));
    setEnabled(!context_.store.isCleaning());
}

void ScanButton::activate()
{
    CleanerStore& store = context_.store;
    if (store.isScanning()) {
        // The scan is invalidated before its cancelled end is handled; keep this order.
        store.invalidateCurrentScan();
        store.finishCancelledScan();
    } else if (context_.beginScan) {
        // Without a beginScan callback the click does nothing.
        context_.beginScan();
    }
}
