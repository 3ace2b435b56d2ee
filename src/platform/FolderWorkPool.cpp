#include "platform/FolderWorkPool.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <pthread.h>
#include <system_error>
#include <thread>

namespace platform {

namespace {
std::mutex instanceMutex;
FolderWorkPool* instance = nullptr;

} // namespace

FolderWorkPool& FolderWorkPool::shared()
{
    std::lock_guard lock(instanceMutex);
    if (!instance) {
        // The walk's own thread is one of the workers, so the pool adds one thread fewer than the cores.
        // Waiting for a cold disk, one more per core deepens the disk's queue; the pool stays within two
        // threads per core, which leaves the user's thread budget to their other programs.
        const int cores = std::max(1, int(std::thread::hardware_concurrency()));
        instance = new FolderWorkPool(std::max(1, cores - 1), cores);
        static const bool registered = [] {
            ::pthread_atfork(&FolderWorkPool::beforeFork, &FolderWorkPool::afterForkInParent,
                             &FolderWorkPool::afterForkInChild);
            return true;
        }();
        (void)registered;
    }
    // Lives as long as the process: its idle threads are never joined, so exit does not wait on them.
    return *instance;
}

bool FolderWorkPool::startDetached(std::function<void()> body, size_t stackBytes)
{
    pthread_attr_t attributes;
    if (::pthread_attr_init(&attributes) != 0)
        return false;
    ::pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    if (stackBytes > 0)
        ::pthread_attr_setstacksize(&attributes, std::max(stackBytes, size_t(PTHREAD_STACK_MIN)));
    auto* running = new std::function<void()>(std::move(body));
    pthread_t thread;
    const int started = ::pthread_create(
        &thread, &attributes,
        [](void* argument) -> void* {
            const std::unique_ptr<std::function<void()>> run(static_cast<std::function<void()>*>(argument));
            (*run)();
            return nullptr;
        },
        running);
    ::pthread_attr_destroy(&attributes);
    if (started != 0)
        delete running;
    return started == 0;
}

// A forked child has none of the pool's threads: it drops the pool (leaked, its locks released) and
// makes a fresh one at its first walk. Holding the locks across fork keeps them consistent.
void FolderWorkPool::beforeFork()
{
    instanceMutex.lock();
    if (instance)
        instance->mutex_.lock();
}

void FolderWorkPool::afterForkInParent()
{
    if (instance)
        instance->mutex_.unlock();
    instanceMutex.unlock();
}

void FolderWorkPool::afterForkInChild()
{
    if (instance) {
        instance->mutex_.unlock();
        instance = nullptr;
    }
    instanceMutex.unlock();
}

// The further threads need little stack: they only list folders and look at entries.
constexpr size_t extraStackBytes = 256 * 1024;

FolderWorkPool::FolderWorkPool(int coreThreads, int extraThreads, StartThread start,
                               std::chrono::milliseconds idleLimit)
    : start_(std::move(start)), idleLimit_(idleLimit), extraThreads_(std::max(extraThreads, 0)),
      coldLookups_(std::clamp(coreThreads + 1, 1, 8))
{
    // The threads started here wait for the lock until the slots are all counted.
    std::lock_guard lock(mutex_);
    for (int slot = 1; slot <= coreThreads; ++slot) {
        if (!this->start(slot, false))
            break; // refused: the pool works with the threads it got
        coreThreads_ = slot;
    }
    for (int slot = threads(); slot > coreThreads_; --slot)
        freeExtraSlots_.push_back(slot);
}

FolderWorkPool::~FolderWorkPool()
{
    std::unique_lock lock(mutex_);
    quitting_ = true;
    idle_.notify_all();
    extraIdle_.notify_all();
    released_.wait(lock, [this] { return running_ == 0; });
}

// Called with mutex_ held.
bool FolderWorkPool::start(int slot, bool extra)
{
    ++running_;
    bool started = false;
    try {
        started = start_([this, slot, extra] { work(slot, extra); }, extra ? extraStackBytes : 0);
    } catch (const std::exception&) {
        started = false; // a starter that throws, as std::thread does, refused too
    }
    if (!started)
        --running_;
    return started;
}

int FolderWorkPool::running()
{
    std::lock_guard lock(mutex_);
    return running_;
}

void FolderWorkPool::startExtraThreads()
{
    std::lock_guard lock(mutex_);
    while (!quitting_ && !freeExtraSlots_.empty()) {
        const int slot = freeExtraSlots_.back();
        if (!start(slot, true))
            return; // at the thread limit: the walk goes on with the threads it has
        freeExtraSlots_.pop_back();
    }
}

void FolderWorkPool::offer(Job& job, int helpers)
{
    if (helpers < 1 || coreThreads_ == 0)
        return;
    {
        std::lock_guard lock(mutex_);
        offers_.push_back({&job, helpers});
        ++generation_;
    }
    idle_.notify_all();
}

void FolderWorkPool::widen(Job& job)
{
    bool start = false;
    {
        std::lock_guard lock(mutex_);
        for (auto& offer : offers_) {
            if (offer.job == &job && offer.helpers > 0 && !offer.widened) {
                offer.widened = true;
                ++widened_;
                ++generation_;
            }
        }
        start = !freeExtraSlots_.empty() && !quitting_ && widened_ > 0;
    }
    // Each new thread looks for widened jobs before it first waits, so it joins this one at once.
    if (start)
        startExtraThreads();
    extraIdle_.notify_all();
}
void FolderWorkPool::wake(size_t pieces)
{
    bool extra = false;
    {
        std::lock_guard lock(mutex_);
        ++generation_;
        extra = widened_ > 0;
    }
    // As many threads as there are new pieces: waking every idle thread for one folder costs more than
    // the folder when a deep tree queues one or two at each level.
    for (size_t woken = 0; woken < pieces && woken < size_t(threads()); ++woken) {
        idle_.notify_one();
        if (extra)
            extraIdle_.notify_one();
    }
}

void FolderWorkPool::withdraw(Job& job)
{
    std::unique_lock lock(mutex_);
    const auto found = std::find_if(offers_.begin(), offers_.end(),
                                    [&job](const Offer& offer) { return offer.job == &job; });
    if (found == offers_.end())
        return;
    found->helpers = 0; // no new helper joins
    if (found->widened) {
        found->widened = false;
        --widened_;
    }
    released_.wait(lock, [&found] { return found->active == 0 && found->extraActive == 0; });
    offers_.erase(found);
}

void FolderWorkPool::work(int slot, bool extra)
{
    std::unique_lock lock(mutex_);
    while (!quitting_) {
        const uint64_t seen = generation_;
        bool ran = false;
        for (auto offer = offers_.begin(); offer != offers_.end() && !ran; ++offer) {
            if (extra ? !offer->widened : offer->active >= offer->helpers)
                continue;
            int& active = extra ? offer->extraActive : offer->active;
            ++active;
            lock.unlock();
            // Keep working on one job while it has pieces: its folders are warm in this thread's cache.
            while (offer->job->runOne(slot))
                ran = true;
            lock.lock();
            if (--active == 0 && offer->helpers == 0)
                released_.notify_all();
        }
        if (ran)
            continue;
        if (!extra) {
            idle_.wait(lock, [this, seen] { return quitting_ || generation_ != seen; });
        } else if (!extraIdle_.wait_for(
                       lock, idleLimit_,
                       [this, seen] { return quitting_ || (widened_ > 0 && generation_ != seen); }) &&
                   widened_ == 0) {
            break; // idle for a while after the cold walks: the thread is given back
        }
    }
    if (extra)
        freeExtraSlots_.push_back(slot);
    --running_;
    released_.notify_all();
}

} // namespace platform
