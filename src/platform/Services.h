#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

// What the engine asks of the operating system beyond plain file access. services() holds the real
// implementations; tests swap single entries with a ScopedServices (set before any work starts).
namespace platform {

enum class ErrorStream { discard, mergeWithOutput };

struct ProcessOutcome
{
    bool started = false;
    std::error_code startError; // why the tool could not be started; the engine words it
    int status = -1;            // termination status
    std::string output;         // raw bytes read from the pipe
    // The tool wrote more than maxToolOutputBytes: it was ended, its output dropped and status is -1.
    bool outputTooLarge = false;
};

// The most a tool's output stream may hold; no tool this system reads writes anywhere near it.
inline constexpr std::size_t maxToolOutputBytes = std::size_t(64) << 20;

struct MountedVolume
{
    std::filesystem::path mountPoint;
    QString name;
};

struct VolumeCapacity
{
    std::optional<int64_t> total;
    std::optional<int64_t> availableForImportantUsage;
};

// Every member has an initializer, so a designated initializer may leave any of them out.
struct RunningApplication
{
    int32_t pid = 0;
    std::optional<std::filesystem::path> bundlePath{};
    std::optional<QString> bundleIdentifier{};
    QString localizedName{};
    bool isTerminated = false;
    // The program file the process runs, where the system tells.
    std::optional<std::filesystem::path> executablePath{};
};

// What the system says of the program a process runs: its file; or that the process is gone; or that it
// runs a program this user may not read (another user's process, or one made undumpable), which says
// nothing of whose program it is.
struct ExecutableLookup
{
    enum class Status { known, gone, unreadable };
    ExecutableLookup(std::optional<std::filesystem::path> file = {})
        : status(file ? Status::known : Status::gone), path(std::move(file))
    {
    }
    static ExecutableLookup unreadable()
    {
        ExecutableLookup lookup;
        lookup.status = Status::unreadable;
        return lookup;
    }

    Status status;
    std::optional<std::filesystem::path> path;
};

struct Services
{
    std::function<std::filesystem::path()> homeDirectory;
    std::function<uint32_t()> userId;
    std::function<QDateTime()> now;
    // Runs an absolute path with a fixed argument list, no shell; blocks until the tool has exited.
    std::function<ProcessOutcome(const std::string& path, const std::vector<std::string>& arguments,
                                 ErrorStream errors)>
        runProcess;
    std::function<std::vector<MountedVolume>()> mountedVolumes;
    std::function<std::optional<VolumeCapacity>(const std::filesystem::path&)> volumeCapacity;
    std::function<std::vector<RunningApplication>()> runningApplications;
    // Asks one process to quit the polite way (it may save and clean up first); true when the request was
    // delivered, which does not mean the process has quit.
    std::function<bool(int32_t pid)> requestQuit;
    // The program file a process runs now.
    std::function<ExecutableLookup(int32_t pid)> executablePath;
    // This program's own process.
    std::function<int32_t()> ownPid;
    std::function<std::optional<int64_t>()> physicalMemory;
    std::function<bool(const std::filesystem::path&)> isReadable;
    std::function<bool(const std::filesystem::path&)> isExecutable;
    // Bundle path of this application itself, when it runs from one.
    std::function<std::optional<std::filesystem::path>()> ownBundlePath;
    // The memory release's helper built with this program, where it can be run.
    std::function<std::optional<std::filesystem::path>()> memoryReleaseHelper;
    // Application folders shared by every user ("/Applications"); the user's own ~/Applications is
    // derived from homeDirectory.
    std::function<std::vector<std::filesystem::path>()> applicationFolders;
    // Starts a thread that runs the body; nothing when the system refuses one (a per-user thread limit,
    // memory), which the caller turns into an outcome rather than an abort.
    std::function<std::optional<std::jthread>(std::function<void(std::stop_token)> body)> startThread;
    // This program's own state folder ($XDG_STATE_HOME/brimlora, else ~/.local/state/brimlora).
    std::function<std::filesystem::path()> stateFolder;
};

Services& services();
Services systemServices();

// Replaces the process-wide services for one scope and puts the previous ones back afterwards.
class ScopedServices
{
public:
    explicit ScopedServices(Services replacement);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    Services saved_;
};

// The real implementations, one file each.
std::filesystem::path systemHomeDirectory();
ProcessOutcome runSystemProcess(const std::string& path, const std::vector<std::string>& arguments,
                                ErrorStream errors);
// Starts a program (absolute path, fixed arguments, no shell) that runs on after the call, such as a desktop
// application; true when it was started. `exited`, when given, is called on a background thread with the
// program's termination status once it has ended (0 for a clean exit), for a caller that must know how a
// program it does not wait for went.
bool startDetachedProcess(const std::string& path, const std::vector<std::string>& arguments,
                          std::function<void(int status)> exited = {});
std::vector<MountedVolume> systemMountedVolumes();
std::optional<VolumeCapacity> systemVolumeCapacity(const std::filesystem::path& path);
std::vector<RunningApplication> systemRunningApplications();
bool systemRequestQuit(int32_t pid);
ExecutableLookup systemExecutablePath(int32_t pid);
std::optional<int64_t> systemPhysicalMemory();
std::optional<std::jthread> startSystemThread(std::function<void(std::stop_token)> body);
std::filesystem::path systemStateFolder();

} // namespace platform
