#include "platform/FolderWorkPool.h"

#include <QtTest>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>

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

// A job of many small pieces, each counted once by whichever thread runs it.
class Counting final : public platform::FolderWorkPool::Job
{
public:
    explicit Counting(int pieces) : left_(pieces) {}

    bool runOne(int) override
    {
        if (left_.fetch_sub(1) <= 0)
            return false;
        done_.fetch_add(1);
        return true;
    }

    int done() const { return done_.load(); }

private:
    std::atomic<int> left_;
    std::atomic<int> done_{0};
};

// Starts real threads until `allowed` are started, then refuses, as a system at its thread limit does.
// Refusing by throwing is what std::thread does, so every other refusal throws.
platform::FolderWorkPool::StartThread refusingAfter(int allowed, std::shared_ptr<std::atomic<int>> asked)
{
    return [allowed, asked](std::function<void()> body, size_t stackBytes) {
        const int turn = asked->fetch_add(1);
        if (turn < allowed)
            return platform::FolderWorkPool::startDetached(std::move(body), stackBytes);
        if (turn % 2 == 0)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return false;
    };
}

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

    // A refused thread, in the constructor or when the further threads start, leaves the pool with the
    // threads it got; with none the job's own thread does all of it.
    void refusedThreadsLeaveThePoolWorking_data()
    {
        QTest::addColumn<int>("allowed");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("every core thread, no further one") << 3;
        QTest::newRow("one further thread") << 4;
    }
    void refusedThreadsLeaveThePoolWorking()
    {
        QFETCH(int, allowed);
        const auto asked = std::make_shared<std::atomic<int>>(0);
        platform::FolderWorkPool pool(3, 2, refusingAfter(allowed, asked));
        QCOMPARE(pool.coreThreads(), std::min(allowed, 3));
        QCOMPARE(pool.running(), std::min(allowed, 3));

        Counting job(5000);
        pool.offer(job, 3);
        pool.widen(job);
        while (job.runOne(0)) {
        }
        pool.withdraw(job);
        QCOMPARE(job.done(), 5000);
        QCOMPARE(pool.running(), std::min(allowed, 5));
        QVERIFY(pool.threads() <= 5);
    }

    // The further threads end after being idle for a while; the next widened job starts them again.
    void furtherThreadsEndWhenIdle()
    {
        platform::FolderWorkPool pool(1, 2, platform::FolderWorkPool::startDetached,
                                      std::chrono::milliseconds(50));
        Gathering job;
        pool.offer(job, 1);
        pool.widen(job);
        QCOMPARE(job.awaitSlots(3), (std::set<int>{1, 2, 3}));
        QCOMPARE(pool.running(), 3);
        job.release();
        pool.withdraw(job);
        QTRY_COMPARE(pool.running(), 1);

        Gathering again;
        pool.offer(again, 1);
        pool.widen(again);
        QCOMPARE(again.awaitSlots(3), (std::set<int>{1, 2, 3}));
        again.release();
        pool.withdraw(again);
    }
};

QTEST_GUILESS_MAIN(FolderWorkPoolTest)
#include "FolderWorkPoolTest.moc"
