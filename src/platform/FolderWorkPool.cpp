#include "platform/FolderWorkPool.h"

#include <algorithm>
#include <cstdlib>
#include <pthread.h>
#include <system_error>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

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
        // Waiting for a cold disk, seven more per core keep the disk's queue deep enough for it to serve
        // the most reads per second (200,000 files in small folders, process time: 1.0 s with the cores
        // alone, 0.27 s with four threads per core, 0.255 s with eight; no further gain with eleven).
        const int cores = std::max(1, int(std::thread::hardware_concurrency()));
#if defined(__GLIBC__)
        // glibc gives new threads arenas of their own, up to eight per core; with many threads per core
        // what a scan frees stays spread over them and counts at its peak (a home with a 100,000-entry
        // Trash: 60-63 MB, against 57 MB with eight arenas and walks no slower). A setting from the
        // environment is left alone.
        if (!std::getenv("MALLOC_ARENA_MAX"))
            ::mallopt(M_ARENA_MAX, 8);
#endif
        instance = new FolderWorkPool(std::max(1, cores - 1), 7 * cores);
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

FolderWorkPool::FolderWorkPool(int coreThreads, int extraThreads)
    : coreThreads_(std::max(coreThreads, 0)), extraThreads_(std::max(extraThreads, 0))
{
    threads_.reserve(size_t(coreThreads_ + extraThreads_));
    for (int i = 0; i < coreThreads_; ++i)
        threads_.emplace_back([this, i] { work(i + 1); });
}

FolderWorkPool::~FolderWorkPool()
{
    {
        std::lock_guard lock(mutex_);
        quitting_ = true;
    }
    idle_.notify_all();
    extraIdle_.notify_all();
    std::lock_guard started(starting_); // no thread is added while they are joined
    for (auto& thread : threads_)
        thread.join();
}

void FolderWorkPool::startExtraThreads()
{
    std::lock_guard started(starting_);
    for (int i = coreThreads_; i < coreThreads_ + extraThreads_; ++i) {
        std::thread thread;
        try {
            thread = std::thread([this, i] { work(i + 1); });
        } catch (const std::system_error&) {
            return; // at the process's thread limit: the walk goes on with the threads it has
        }
        std::lock_guard lock(mutex_);
        threads_.push_back(std::move(thread));
        if (quitting_)
            break;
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
        start = !extraStarted_ && extraThreads_ > 0 && !quitting_;
        extraStarted_ = true;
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

void FolderWorkPool::work(int slot)
{
    const bool extra = slot > coreThreads_;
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
        if (!ran) {
            if (extra)
                extraIdle_.wait(lock,
                                [this, seen] { return quitting_ || (widened_ > 0 && generation_ != seen); });
            else
                idle_.wait(lock, [this, seen] { return quitting_ || generation_ != seen; });
        }
    }
}

} // namespace platform
