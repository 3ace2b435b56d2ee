#include "engine/CleanerService.h"
#include "engine/QuitRequest.h"
#include "state/StoreEngine.h"

// The only file that names the real engine, so that programs built on a fake engine do not need it.

StoreEngine defaultStoreEngine()
{
    return StoreEngine{&CleanerService::scan,
                       &CleanerService::clean,
                       &CleanerService::disableStartupItem,
                       &CleanerService::enableStartupItem,
                       &CleanerService::permissionHints,
                       &QuitRequest::request};
}
