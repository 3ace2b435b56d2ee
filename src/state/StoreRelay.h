#pragma once

#include <QPointer>
#include <functional>
#include <mutex>

class CleanerStore;

// Carries calls from background threads to the store on its own thread, as queued calls. The store
// detaches the relay when it goes away; the lock keeps a call from being posted to it at that moment,
// and the guard drops a call that was posted but not yet run.
class StoreRelay
{
public:
    using Call = std::function<void(CleanerStore&)>;

    explicit StoreRelay(CleanerStore* store);
    void detach();
    // Any thread. Returns at once; the call runs later on the store's thread, if the store still exists.
    void post(Call call);

private:
    std::mutex mutex_;
    QPointer<CleanerStore> store_;
};
