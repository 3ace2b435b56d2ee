#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

// Starts the store's background work. Tests put in a launcher whose tasks they run themselves.
class TaskLauncher
{
public:
    using Work = std::function<void(std::stop_token)>;

    virtual ~TaskLauncher() = default;
    // Starts work in the background; a stop request on the returned source reaches the work's token.
    // Nothing when the system refused the thread: the work never runs, and the caller reports that.
    virtual std::optional<std::stop_source> start(Work work) = 0;
};

// One thread per task. The threads belong to the launcher, not to whoever started them, so a task goes on
// when its store is destroyed (a clean started before the window was closed still completes).
class ThreadLauncher final : public TaskLauncher
{
public:
    // The process-wide launcher; its end asks every task to stop and waits for all of them.
    static std::shared_ptr<ThreadLauncher> shared();

    ThreadLauncher() = default;
    ~ThreadLauncher() override;
    ThreadLauncher(const ThreadLauncher&) = delete;
    ThreadLauncher& operator=(const ThreadLauncher&) = delete;

    std::optional<std::stop_source> start(Work work) override;
    // Waits until every task started so far has ended.
    void waitForAll();

private:
    struct Task
    {
        std::shared_ptr<bool> done; // written under mutex_
        std::jthread thread;
    };

    void reapFinished();

    std::mutex mutex_;
    std::vector<Task> tasks_;
};
