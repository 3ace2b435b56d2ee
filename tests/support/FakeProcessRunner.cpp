#include "support/FakeProcessRunner.h"

void FakeProcessRunner::answer(const std::string& path, const std::vector<std::string>& arguments, int status,
                               const std::string& output)
{
    std::lock_guard guard(mutex_);
    platform::ProcessOutcome outcome;
    outcome.started = true;
    outcome.status = status;
    outcome.output = output;
    answers_[{path, arguments}] = outcome;
}

void FakeProcessRunner::answerNotStarted(const std::string& path, const std::vector<std::string>& arguments,
                                         const QString& error)
{
    std::lock_guard guard(mutex_);
    platform::ProcessOutcome outcome;
    outcome.startError = error;
    answers_[{path, arguments}] = outcome;
}

platform::ProcessOutcome FakeProcessRunner::run(const std::string& path,
                                                const std::vector<std::string>& arguments,
                                                platform::ErrorStream errors)
{
    std::lock_guard guard(mutex_);
    calls_.push_back({path, arguments, errors});
    const auto found = answers_.find({path, arguments});
    if (found != answers_.end())
        return found->second;
    platform::ProcessOutcome outcome;
    outcome.startError = QStringLiteral("No such file or directory");
    return outcome;
}

std::vector<FakeProcessRunner::Call> FakeProcessRunner::calls() const
{
    std::lock_guard guard(mutex_);
    return calls_;
}

void FakeProcessRunner::clearCalls()
{
    std::lock_guard guard(mutex_);
    calls_.clear();
}
