/*
 * Queues calls onto the store's own thread; one mutex orders posting against detaching.
 */
#include "state/StoreRelay.h"

#include "state/CleanerStore.h"

#include <QMetaObject>
#include <utility>

StoreRelay::StoreRelay(CleanerStore* store) : store_(store)
{
}

void StoreRelay::detach()
{
    std::lock_guard lock(mutex_);
    store_.clear();
}

void StoreRelay::post(Call call)
{
    std::lock_guard lock(mutex_);
    if (!store_)
        return;
    QMetaObject::invokeMethod(
        store_.data(),
        [guard = store_, call = std::move(call)] {
            // Test and call both run on the store's thread.
            if (guard)
                call(*guard);
        },
        Qt::QueuedConnection);
}
