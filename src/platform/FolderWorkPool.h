#pragma once

#include "platform/LookupGate.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <vector>

// The process's one set of threads for work spread over folders: directory walks and runs of removals.
// A job offers itself; idle pool threads take pieces of it (one folder at a time) while the job's own
// thread works on it too, so a job never waits for a free pool thread and concurrent jobs share the same
// threads.
//
// One thread per core works on every job. Further threads wait for jobs that are widened: a walk that
// finds its threads waiting for the disk (a cold cache) widens itself, so that more calls are in flight
// to keep the disk's queue full, while a walk served from memory keeps to the cores. They are started
// by a widened job and end once they have been idle for a few seconds, so the program gives the user's
// thread budget back after a cold walk. A thread the system refuses is done without: the pool works
// with the threads it got, and with none the job's own thread does all of it.
namespace platform {

class FolderWorkPool
{
public:
    class Job
    {
    public:
        virtual ~Job() = default;
        // Runs one piece of the job on the pool thread with the given slot (1 and up); false when no
        // piece is ready now.
        virtual bool runOne(int slot) = 0;
    };

    // Starts a detached thread running body with a stack of at least stackBytes; false when the system
    // refuses one.
    using StartThread = std::function<bool(std::function<void()> body, size_t stackBytes)>;
    static bool startDetached(std::function<void()> body, size_t stackBytes);

    static FolderWorkPool& shared();

    FolderWorkPool(int coreThreads, int extraThreads, StartThread start = startDetached,
                   std::chrono::milliseconds idleLimit = std::chrono::seconds(3));
    ~FolderWorkPool();
    FolderWorkPool(const FolderWorkPool&) = delete;
    FolderWorkPool& operator=(const FolderWorkPool&) = delete;

    // Pool slots: the core threads that were started and the further ones, started or not; a job's
    // slots run from 0 (the job's own thread) to threads().
    int threads() const { return coreThreads_ + extraThreads_; }
    // Of those, the ones that work on every job (the others only on widened ones).
    int coreThreads() const { return coreThreads_; }
    // Threads running now.
    int running();

    // Lets at most `helpers` of the core threads work on the job until withdraw().
    void offer(Job& job, int helpers);
    // Lets the further threads work on the offered job too.
    void widen(Job& job);
    // Tells idle pool threads that an offered job has new pieces.
    void wake(size_t pieces);
    // Takes the job back; returns once no pool thread is inside it.
    void withdraw(Job& job);

    // The threads of cold walks that may look up entries at once (see platform/DirectoryWalker.cpp):
    // as many as the cores, and no more than eight. One for the process, as the pool is, so that
    // walks running side by side share it.
    LookupGate& coldLookups() { return coldLookups_; }

private:
    struct Offer
    {
        Job* job;
        int helpers;
        int active = 0;
        bool widened = false;
        int extraActive = 0;
    };

    bool start(int slot, bool extra);
    void work(int slot, bool extra);
    void startExtraThreads();
    static void beforeFork();
    static void afterForkInParent();
    static void afterForkInChild();

    const StartThread start_;
    const std::chrono::milliseconds idleLimit_;
    std::mutex mutex_;
    std::condition_variable idle_;      // core threads wait here for work
    std::condition_variable extraIdle_; // the further threads wait here for widened jobs
    int widened_ = 0;                   // offers widened now
    std::condition_variable released_;  // withdraw() and the destructor wait here
    std::list<Offer> offers_;
    uint64_t generation_ = 0; // bumped by every offer and wake, so a wake between scan and wait is seen
    bool quitting_ = false;
    int coreThreads_ = 0;
    int extraThreads_ = 0;
    int running_ = 0;
    std::vector<int> freeExtraSlots_; // of the further threads' slots, those no thread holds
    LookupGate coldLookups_;
};

} // namespace platform
