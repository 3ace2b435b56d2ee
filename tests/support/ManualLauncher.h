#pragma once

#include "state/TaskLauncher.h"

#include <cstddef>
#include <stop_token>
#include <vector>

// Keeps the store's background tasks until the test runs them, one by one, on the test's own thread and
// in any order it likes.
class ManualLauncher final : public TaskLauncher
{
public:
    std::optional<std::stop_source> start(Work work) override;

    size_t started() const { return tasks_.size(); }
    size_t pending() const;
    bool stopRequested(size_t index) const { return tasks_.at(index).stop.stop_requested(); }
    // Runs the task started index-th (from 0); each task runs once.
    void run(size_t index);
    // Runs every task not yet run, oldest first, also those that the tasks' outcomes start.
    void runPending();

private:
    struct Task
    {
        Work work;
        std::stop_source stop;
        bool ran = false;
    };
    std::vector<Task> tasks_;
};
