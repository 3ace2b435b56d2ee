#pragma once

#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

// The process's one set of threads for directory walks. A walk offers itself as a job; idle pool
// threads take pieces of it (one folder at a time) while the walk's own thread works on it too, so a
// walk never waits for a free pool thread and concurrent walks share the same threads.
namespace platform {

class WalkPool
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

    static WalkPool& shared();

    explicit WalkPool(int threads);
    ~WalkPool();
    WalkPool(const WalkPool&) = delete;
    WalkPool& operator=(const WalkPool&) = delete;

    // Pool threads; a job's slots run from 0 (the job's own thread) to threads().
    int threads() const { return int(threads_.size()); }

    // Lets at most `helpers` pool threads work on the job until withdraw().
    void offer(Job& job, int helpers);
    // Tells idle pool threads that an offered job has new pieces.
    void wake();
    // Takes the job back; returns once no pool thread is inside it.
    void withdraw(Job& job);

private:
    struct Offer
    {
        Job* job;
        int helpers;
        int active = 0;
    };

    void work(int slot);
    static void beforeFork();
    static void afterForkInParent();
    static void afterForkInChild();

    std::mutex mutex_;
    std::condition_variable idle_;     // pool threads wait here for work
    std::condition_variable released_; // withdraw() waits here for a job's last helper
    std::list<Offer> offers_;
    uint64_t generation_ = 0; // bumped by every offer and wake, so a wake between scan and wait is seen
    bool quitting_ = false;
    std::vector<std::thread> threads_;
};

} // namespace platform
