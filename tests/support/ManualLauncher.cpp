/*
 * Queues tasks instead of running them, and runs each at most once on the calling thread. Finished
 * tasks stay in the list, so an index remains valid.
 */
#include "support/ManualLauncher.h"

#include <stdexcept>
#include <utility>

std::optional<std::stop_source> ManualLauncher::start(Work work)
{
    tasks_.push_back({std::move(work), std::stop_source(), false});
    // The returned copy shares its stop state with the stored one, so a stop requested by the
    // caller shows in stopRequested.
    return tasks_.back().stop;
}

size_t ManualLauncher::pending() const
{
    size_t count = 0;
    for (const auto& task : tasks_)
        count += task.ran ? 0 : 1;
    return count;
}

void ManualLauncher::run(size_t index)
{
    Task& task = tasks_.at(index);
    if (task.ran)
        throw std::logic_error("task already ran");
    task.ran = true;
    // The work may start further tasks, which can move tasks_; keep what it needs.
    Work work = std::move(task.work);
    const std::stop_token token = task.stop.get_token();
    work(token);
}

void ManualLauncher::runPending()
{
    // The size is read again on each pass, which takes in tasks added by the work just run.
    for (size_t i = 0; i < tasks_.size(); ++i) {
        if (!tasks_[i].ran)
            run(i);
    }
}
