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

namespace {
struct Candidate
{
    platform::RunningApplication process;
    bool unreadable = false; // its program could not be read
};

// The running applications the system lists and the scan's pids, each with the program it runs now.
std::vector<Candidate> candidatesOf(const MemoryApp& app)
{
    const platform::Services& services = platform::services();
    std::vector<Candidate> candidates;
    if (services.runningApplications) {
        for (auto& process : services.runningApplications())
            candidates.push_back({std::move(process)});
    }
    for (const int32_t pid : app.pids) {
        const bool listed = std::any_of(candidates.begin(), candidates.end(),
                                        [pid](const Candidate& known) { return known.process.pid == pid; });
        if (listed || pid <= 0)
            continue;
        Candidate candidate;
        candidate.process.pid = pid;
        candidates.push_back(std::move(candidate));
    }
    for (auto& candidate : candidates) {
        if (candidate.process.executablePath || !services.executablePath)
            continue;
        const platform::ExecutableLookup lookup = services.executablePath(candidate.process.pid);
        candidate.process.executablePath = lookup.path;
        candidate.unreadable = lookup.status == platform::ExecutableLookup::Status::unreadable;
    }
    return candidates;
}

int32_t ownPid()
{
    const platform::Services& services = platform::services();
    return services.ownPid ? services.ownPid() : 0;
}

// A process whose program could not be read and that nothing else ties to the application or away from
// it: it may be the application, or a pid reused by anything else.
bool isUndetermined(const Candidate& candidate, int32_t own)
{
    return candidate.unreadable && !candidate.process.bundlePath && candidate.process.pid > 0 &&
           candidate.process.pid != own;
}
} // namespace

std::vector<platform::RunningApplication> processesOf(const MemoryApp& app)
{
    const int32_t own = ownPid();
    std::vector<platform::RunningApplication> matching;
    for (auto& candidate : candidatesOf(app)) {
        if (isProcessOf(app, candidate.process, own))
            matching.push_back(std::move(candidate.process));
    }
    return matching;
}

Outcome quit(const MemoryApp& app)
{
    const int32_t own = ownPid();
    std::vector<platform::RunningApplication> matching;
    bool undetermined = false;
    for (auto& candidate : candidatesOf(app)) {
        if (isProcessOf(app, candidate.process, own))
            matching.push_back(std::move(candidate.process));
        else if (isUndetermined(candidate, own))
            undetermined = true;
    }
    if (matching.empty())
        return undetermined ? Outcome::undetermined : Outcome::notRunning;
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
    case Outcome::undetermined:
        return L::tr("无法确认 %@ 是否在运行，未请求退出。", {app.name});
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
