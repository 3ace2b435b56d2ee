#include "state/ResultsRecord.h"

#include "platform/Allocator.h"
#include "platform/Services.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

std::shared_ptr<ResultsRecord> ResultsRecord::make(ScanSnapshot results)
{
    auto record = std::make_shared<ResultsRecord>();
    record->results = std::move(results);
    record->figures = SelectionFigures(record->results.cleanupItems);
    return record;
}

namespace {

// One thread for the whole program, started on first use; its end at exit frees what is left.
class Releaser
{
public:
    ~Releaser()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        if (thread_)
            thread_->join();
    }

    // Called from destructors too: when the system refuses the thread, the record is freed here instead.
    void release(std::shared_ptr<ResultsRecord> record)
    {
        {
            std::lock_guard lock(mutex_);
            if (!thread_) {
                thread_ = platform::services().startThread([this](std::stop_token) { run(); });
                if (!thread_)
                    return; // the record goes as the caller's reference ends, after the lock
            }
            queue_.push_back(std::move(record));
        }
        wake_.notify_one();
    }

private:
    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty())
                return;
            std::shared_ptr<ResultsRecord> next = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            next.reset();
            // Gives the freed pages back to the system: a large record's memory comes from the scan
            // thread's arena, which the next scan need not reuse.
            platform::returnFreedMemory();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<ResultsRecord>> queue_;
    bool stopping_ = false;
    std::optional<std::jthread> thread_;
};

size_t targetCount(const ResultsRecord& record)
{
    size_t count = 0;
    for (const auto& item : record.results.cleanupItems)
        count += item.targets.size();
    return count;
}

} // namespace

void releaseInBackground(std::shared_ptr<ResultsRecord> record)
{
    // Small records go at once; a thread's hand-over would cost more than their free.
    constexpr size_t large = 4096;
    if (!record || record.use_count() > 1 || targetCount(*record) < large)
        return;
    static Releaser releaser;
    releaser.release(std::move(record));
}
