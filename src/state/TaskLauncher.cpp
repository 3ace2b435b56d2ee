#include "state/TaskLauncher.h"

#include "engine/Localization.h"
#include "platform/Services.h"

#include <utility>

std::shared_ptr<ThreadLauncher> ThreadLauncher::shared()
{
    static const auto launcher = [] {
        // The tasks use these process-wide objects; made first, they are destroyed only after the launcher
        // has waited for its tasks at exit.
        platform::services();
        L::tr(QString());
        return std::make_shared<ThreadLauncher>();
    }();
    return launcher;
}

ThreadLauncher::~ThreadLauncher()
{
    std::vector<Task> tasks;
    {
        std::lock_guard lock(mutex_);
        tasks.swap(tasks_);
    }
    // Scans stop at their next poll; cleans and login-item changes do not watch the token and finish.
    for (auto& task : tasks)
        task.thread.request_stop();
    tasks.clear();
}

std::optional<std::stop_source> ThreadLauncher::start(Work work)
{
    std::lock_guard lock(mutex_);
    reapFinished();
    auto done = std::make_shared<bool>(false);
    std::optional<std::jthread> thread =
        platform::services().startThread([this, done, work = std::move(work)](std::stop_token token) {
            work(std::move(token));
            std::lock_guard lock(mutex_);
            *done = true;
        });
    if (!thread)
        return std::nullopt;
    std::stop_source source = thread->get_stop_source();
    tasks_.push_back({std::move(done), std::move(*thread)});
    return source;
}

void ThreadLauncher::waitForAll()
{
    std::vector<Task> tasks;
    {
        std::lock_guard lock(mutex_);
        tasks.swap(tasks_);
    }
    for (auto& task : tasks)
        task.thread.join();
}

void ThreadLauncher::reapFinished()
{
    // A finished task has only its return left, so joining it here does not wait.
    std::erase_if(tasks_, [](Task& task) { return *task.done; });
}
