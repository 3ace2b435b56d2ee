/*
 * Answers process runs from a table of prepared outcomes, keyed by path and exact argument list,
 * and logs every call for later checks. One mutex guards both the table and the log, so runs may
 * come from several threads. A separate helper builds the text of a process listing from bare
 * commands.
 */
#include "support/FakeProcessRunner.h"

#include <algorithm>

void FakeProcessRunner::answer(const std::string& path, const std::vector<std::string>& arguments, int status,
                               const std::string& output)
{
    std::lock_guard guard(mutex_);
    platform::ProcessOutcome outcome;
    outcome.started = true;
    outcome.status = status;
    outcome.output = output;
    // A second answer for the same command replaces the first.
    answers_[{path, arguments}] = outcome;
}

void FakeProcessRunner::answerNotStarted(const std::string& path, const std::vector<std::string>& arguments,
                                         std::error_code error)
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
    // Logged before the lookup, so commands without an answer show up too. The errors argument is
    // logged but is not part of the key.
    calls_.push_back({path, arguments, errors});
    const auto found = answers_.find({path, arguments});
    if (found != answers_.end())
        return found->second;
    // A command without a prepared answer gets the start error for a missing file.
    platform::ProcessOutcome outcome;
    outcome.startError = std::make_error_code(std::errc::no_such_file_or_directory);
    return outcome;
}

std::vector<FakeProcessRunner::Call> FakeProcessRunner::calls() const
{
    std::lock_guard guard(mutex_);
    // Returns a copy made under the lock, so the caller can read it while further runs are logged.
    return calls_;
}

void FakeProcessRunner::clearCalls()
{
    std::lock_guard guard(mutex_);
    // The prepared answers stay in force.
    calls_.clear();
}

std::size_t FakeProcessRunner::callsOf(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    return std::size_t(
        std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.path == path; }));
}

std::string processListingOf(std::string_view commands)
{
    std::string listing;
    int pid = 100;
    while (!commands.empty()) {
        const auto end = commands.find('\n');
        const std::string_view line = commands.substr(0, end);
        commands = end == std::string_view::npos ? std::string_view() : commands.substr(end + 1);
        // A blank line keeps its line break but uses up no pid: "a\n\nb" gives pid 100 to a and
        // 101 to b, with an empty line between them.
        if (!line.empty())
            listing += "  " + std::to_string(pid++) + "   4096 " + std::string(line);
        if (end != std::string_view::npos)
            listing += '\n';
    }
    return listing;
}
