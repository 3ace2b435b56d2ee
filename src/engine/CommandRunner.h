#pragma once

#include "platform/Services.h"

#include <QString>
#include <optional>
#include <string>
#include <vector>

// How system tools are run: an absolute path and a fixed argument list, never a shell.
namespace CleanerService {

struct CommandResult
{
    int32_t status; // -1 when the tool could not be started
    QString output; // standard output and error as written; empty when not valid UTF-8
    QString launchError;

    QString combinedOutput() const;
};

// A tool's output as commandOutput() gives it: nothing unless it started, exited with 0 and wrote UTF-8.
std::optional<QString> outputText(const platform::ProcessOutcome& outcome);
std::optional<QString> commandOutput(const std::string& path, const std::vector<std::string>& arguments);
CommandResult commandResult(const std::string& path, const std::vector<std::string>& arguments);

} // namespace CleanerService
