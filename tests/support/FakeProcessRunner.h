#pragma once

#include "platform/Services.h"

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The ps listing (pid, resident size, command) of processes that run the given commands, one a line.
std::string processListingOf(std::string_view commands);

// Stands in for the system's tools: answers are keyed by path and arguments, and every call is recorded.
// A call without an answer reads as a tool that could not be started.
class FakeProcessRunner
{
public:
    struct Call
    {
        std::string path;
        std::vector<std::string> arguments;
        platform::ErrorStream errors;
    };

    void answer(const std::string& path, const std::vector<std::string>& arguments, int status,
                const std::string& output);
    void answerNotStarted(const std::string& path, const std::vector<std::string>& arguments,
                          std::error_code error = std::make_error_code(std::errc::no_such_file_or_directory));

    platform::ProcessOutcome run(const std::string& path, const std::vector<std::string>& arguments,
                                 platform::ErrorStream errors);
    // A function for platform::Services::runProcess that forwards to this runner.
    auto function()
    {
        return [this](const std::string& p, const std::vector<std::string>& a, platform::ErrorStream e) {
            return run(p, a, e);
        };
    }

    std::vector<Call> calls() const;
    // The calls of one tool.
    std::size_t callsOf(const std::string& path) const;
    void clearCalls();

private:
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::vector<std::string>>, platform::ProcessOutcome> answers_;
    std::vector<Call> calls_;
};
