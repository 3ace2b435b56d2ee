#pragma once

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

std::optional<QString> commandOutput(const std::string& path, const std::vector<std::string>& arguments);
CommandResult commandResult(const std::string& path, const std::vector<std::string>& arguments);

} // namespace CleanerService
