#include "platform/FolderWorkPool.h"

#include <QtTest>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>

namespace {

// A job whose one piece per slot waits until the wanted number of slots are inside it at once, so the
// test sees which threads work on it together.
class Gathering final : public platform::FolderWorkPool::Job
{
public:
    bool runOne(int slot) override
    {
        std::unique_lock lock(mutex_);
        if (!slots_.insert(slot).second || released_)
            return false;
        changed_.notify_all();
        changed_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
        return true;
    }

    // Waits until count slots are inside; what they are.
    std::set<int> awaitSlots(size_t count)
    {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(20), [this, count] { return slots_.size() >= count; });
        return slots_;
    }

    void release()
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::set<int> slots_;
    bool released_ = false;
};

} // namespace

class FolderWorkPoolTest : public QObject
{
    Q_OBJECT

private slots:
    void furtherThreadsJoinOnceAJobIsWidened()
    {
        platform::FolderWorkPool pool(1, 3);
        QCOMPARE(pool.threads(), 4); // the further threads have slots before they are started

        Gathering job;
        pool.offer(job, 1);
        QCOMPARE(job.awaitSlots(1), std::set<int>{1});
        pool.widen(job);
        QCOMPARE(job.awaitSlots(4), (std::set<int>{1, 2, 3, 4}));
        job.release();
        pool.withdraw(job);

        // Started once: a later widened job finds the same threads.
        Gathering again;
        pool.offer(again, 1);
        pool.widen(again);
        QCOMPARE(again.awaitSlots(4), (std::set<int>{1, 2, 3, 4}));
        again.release();
        pool.withdraw(again);
    }
};

QTEST_GUILESS_MAIN(FolderWorkPoolTest)
#include "FolderWorkPoolTest.moc"
