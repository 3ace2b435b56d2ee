#include "engine/CleanerService.h"
#include "state/CleanerStore.h"
#include "state/StoreEngine.h"

// The only file that names the real engine, so that programs built on a fake engine do not need it.

StoreEngine defaultStoreEngine()
{
    return StoreEngine{&CleanerService::scan, &CleanerService::clean, &CleanerService::disableStartupItem,
                       &CleanerService::enableStartupItem, &CleanerService::permissionHints};
}

CleanerStore::CleanerStore(QObject* parent)
    : CleanerStore(defaultStoreEngine(), ThreadLauncher::shared(), parent)
{
}
