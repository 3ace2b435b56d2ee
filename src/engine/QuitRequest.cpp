#include "engine/QuitRequest.h"

#include "engine/Localization.h"

#include <algorithm>

namespace QuitRequest {
namespace {
std::filesystem::path standardized(const std::filesystem::path& path)
{
    std::filesystem::path normal = path.lexically_normal();
    // "/Applications/Editor.app/" and "/Applications/Editor.app" are one bundle.
    if (!normal.has_filename() && normal.has_parent_path())
        normal = normal.parent_path();
    return normal;
}

// The same path, or a file inside it.
bool within(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    const auto [end, rest] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}
} // namespace

bool isProcessOf(const MemoryApp& app, const platform::RunningApplication& process, int32_t ownPid)
{
    if (process.pid <= 0 || process.pid == ownPid)
        return false;
    const std::optional<std::filesystem::path> running =
        process.bundlePath ? process.bundlePath : process.executablePath;
    // With both paths known, the paths decide; the bundle identifier is not consulted.
    if (app.path && running) {
        const std::filesystem::path bundle = standardized(app.path->toStdString());
        return within(standardized(*running), bundle);
    }
    if (app.bundleIdentifier)
        return process.bundleIdentifier && *process.bundleIdentifier == *app.bundleIdentifier;
    return false;
}

std::vector<platform::RunningApplication> processesOf(const MemoryApp& app)
{
    const platform::Services& services = platform::services();
    const int32_t own = services.ownPid ? services.ownPid() : 0;
    std::vector<platform::RunningApplication> candidates;
    if (services.runningApplications)
        candidates = services.runningApplications();
    for (const int32_t pid : app.pids) {
        const bool listed =
            std::any_of(candidates.begin(), candidates.end(),
                        [pid](const platform::RunningApplication& known) { return known.pid == pid; });
        if (listed || pid <= 0)
            continue;
        platform::RunningApplication process;
        process.pid = pid;
        process.executablePath = services.executablePath ? services.executablePath(pid) : std::nullopt;
        candidates.push_back(std::move(process));
    }
    std::vector<platform::RunningApplication> matching;
    for (auto& process : candidates) {
        if (!process.executablePath && services.executablePath)
            process.executablePath = services.executablePath(process.pid);
        if (isProcessOf(app, process, own))
            matching.push_back(std::move(process));
    }
    return matching;
}

Outcome quit(const MemoryApp& app)
{
    const std::vector<platform::RunningApplication> matching = processesOf(app);
    if (matching.empty())
        return Outcome::notRunning;
    const platform::Services& services = platform::services();
    bool accepted = false;
    // Every match is asked, also after an earlier one accepted.
    for (const auto& process : matching) {
        if (services.requestQuit && services.requestQuit(process.pid))
            accepted = true;
    }
    return accepted ? Outcome::requested : Outcome::unanswered;
}

QString message(Outcome outcome, const MemoryApp& app)
{
    switch (outcome) {
    case Outcome::notRunning:
        return L::tr("%@ 当前未运行。", {app.name});
    case Outcome::requested:
        return L::tr("已请求退出 %@，稍后刷新内存状态。", {app.name});
    case Outcome::unanswered:
        break;
    }
    return L::tr("%@ 未响应退出请求，可在活动监视器中结束。", {app.name});
}

QString request(const MemoryApp& app)
{
    return message(quit(app), app);
}

} // namespace QuitRequest
