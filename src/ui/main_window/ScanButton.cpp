#include "ui/main_window/ScanButton.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/Icons.h"
#include "ui/main_window/PanelContext.h"

ScanButton::ScanButton(PanelContext& context, const QString& title, const QString& icon, QWidget* parent)
    : PrimaryActionButton(QString(), parent), context_(context)
{
    setObjectName(QStringLiteral("scanButton"));
    const bool scanning = context.store.isScanning();
    setText(scanning ? L::tr(QStringLiteral("取消扫描")) : title);
    setIcon(Icons::icon(scanning ? QStringLiteral("xmark.circle") : icon, Qt::white, 16));
    setIconSize({16, 16});
    setEnabled(!context.store.isCleaning());
    connect(this, &QPushButton::clicked, this, &ScanButton::activate);
}

void ScanButton::activate()
{
    // The store is read at the click: the label may be one rebuild behind it.
    CleanerStore& store = context_.store;
    if (store.isScanning()) {
        store.invalidateCurrentScan();
        store.finishCancelledScan();
    } else if (context_.beginScan) {
        context_.beginScan();
    }
}
