#include "platform/MemoryStatistics.h"
#include "platform/Services.h"

#include <cerrno>
#include <fcntl.h>
#include <future>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

void closeDescriptor(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Keeps a pipe end off descriptors 0 to 2: a dup2 onto itself would keep its close-on-exec flag and the
// child would start with that stream closed.
bool moveAboveStandardStreams(int& fd)
{
    if (fd > STDERR_FILENO)
        return true;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (moved < 0)
        return false;
    ::close(fd);
    fd = moved;
    return true;
}

class SpawnSetup
{
public:
    SpawnSetup()
    {
        actionsReady_ = ::posix_spawn_file_actions_init(&actions_) == 0;
        attributesReady_ = ::posix_spawnattr_init(&attributes_) == 0;
    }
    ~SpawnSetup()
    {
        if (actionsReady_)
            ::posix_spawn_file_actions_destroy(&actions_);
        if (attributesReady_)
            ::posix_spawnattr_destroy(&attributes_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // 0 or the error number of the step that failed.
    int prepare(int outputFd, ErrorStream errors)
    {
        if (!actionsReady_ || !attributesReady_)
            return ENOMEM;
        if (int e = ::posix_spawn_file_actions_adddup2(&actions_, outputFd, STDOUT_FILENO))
            return e;
        if (errors == ErrorStream::mergeWithOutput) {
            if (int e = ::posix_spawn_file_actions_adddup2(&actions_, outputFd, STDERR_FILENO))
                return e;
        } else if (int e = ::posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, "/dev/null", O_WRONLY,
                                                              0)) {
            return e;
        }
        if (int e = closeInherited())
            return e;
        return resetSignals(0);
    }

    // A program that outlives the call: no streams shared with this process, and a session of its own
    // so that it is not stopped with this one's terminal.
    int prepareDetached()
    {
        if (!actionsReady_ || !attributesReady_)
            return ENOMEM;
        for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
            if (int e = ::posix_spawn_file_actions_addopen(&actions_, fd, "/dev/null",
                                                           fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0))
                return e;
        }
        if (int e = closeInherited())
            return e;
        return resetSignals(POSIX_SPAWN_SETSID);
    }

    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attributes() const { return &attributes_; }

private:
    // The tool inherits nothing else of this program, whatever lacks close-on-exec here (descriptors
    // handed down by whatever started it included).
    int closeInherited() { return ::posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1); }

    int resetSignals(short flags)
    {
        // The tool starts with no blocked signals and default dispositions, whatever this thread set up.
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        if (int e = ::posix_spawnattr_setsigmask(&attributes_, &none))
            return e;
        if (int e = ::posix_spawnattr_setsigdefault(&attributes_, &all))
            return e;
        return ::posix_spawnattr_setflags(&attributes_,
                                          short(POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | flags));
    }

    posix_spawn_file_actions_t actions_{};
    posix_spawnattr_t attributes_{};
    bool actionsReady_ = false;
    bool attributesReady_ = false;
};

ProcessOutcome notStarted(int error)
{
    ProcessOutcome outcome;
    outcome.startError = std::error_code(error, std::generic_category());
    return outcome;
}

int terminationStatus(int waitStatus)
{
    if (WIFEXITED(waitStatus))
        return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus))
        return WTERMSIG(waitStatus);
    return -1;
}

std::vector<char*> argumentVector(const std::string& path, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

ProcessOutcome spawnAndCollect(const std::string& path, const std::vector<std::string>& arguments,
                               ErrorStream errors)
{
    if (path.empty() || path.front() != '/')
        return notStarted(ENOENT);

    int fds[2] = {-1, -1};
    // Close-on-exec from the start: another thread may spawn at the same moment and must not inherit it.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return notStarted(errno);
    int readFd = fds[0];
    int writeFd = fds[1];
    if (!moveAboveStandardStreams(readFd) || !moveAboveStandardStreams(writeFd)) {
        const int error = errno;
        closeDescriptor(readFd);
        closeDescriptor(writeFd);
        return notStarted(error);
    }

    SpawnSetup setup;
    if (int error = setup.prepare(writeFd, errors)) {
        closeDescriptor(readFd);
        closeDescriptor(writeFd);
        return notStarted(error);
    }

    std::vector<char*> argv = argumentVector(path, arguments);
    pid_t pid = -1;
    const int spawnError =
        ::posix_spawn(&pid, path.c_str(), setup.actions(), setup.attributes(), argv.data(), environ);
    closeDescriptor(writeFd);
    if (spawnError != 0) {
        closeDescriptor(readFd);
        return notStarted(spawnError);
    }

    ProcessOutcome outcome;
    outcome.started = true;
    // Everything is read before the wait, so a tool that writes more than the pipe holds still finishes.
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(readFd, buffer, sizeof buffer);
        if (got > 0) {
            if (outcome.output.size() + size_t(got) > maxToolOutputBytes) {
                // A flood is no answer: the tool is ended and its result is a failure.
                ::kill(pid, SIGKILL);
                outcome.outputTooLarge = true;
                outcome.output.clear();
                outcome.output.shrink_to_fit();
                break;
            }
            outcome.output.append(buffer, size_t(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        break;
    }
    closeDescriptor(readFd);

    int waitStatus = 0;
    pid_t waited;
    do {
        waited = ::waitpid(pid, &waitStatus, 0);
    } while (waited < 0 && errno == EINTR);
    outcome.status = waited == pid && !outcome.outputTooLarge ? terminationStatus(waitStatus) : -1;
    return outcome;
}

} // namespace

ProcessOutcome runSystemProcess(const std::string& path, const std::vector<std::string>& arguments,
                                ErrorStream errors)
{
    // This system has no vm_stat; its page statistics are written in that tool's format from the kernel's
    // own figures, so the memory figures read true. Where the tool exists it is always the one run.
    if (path == vmStatPath && arguments.empty() && ::access(vmStatPath, F_OK) != 0) {
        if (auto text = systemVmStatText()) {
            ProcessOutcome outcome;
            outcome.started = true;
            outcome.status = 0;
            outcome.output = std::move(*text);
            return outcome;
        }
    }
    return spawnAndCollect(path, arguments, errors);
}

bool startDetachedProcess(const std::string& path, const std::vector<std::string>& arguments,
                          std::function<void(int status)> exited)
{
    if (path.empty() || path.front() != '/')
        return false;
    SpawnSetup setup;
    if (setup.prepareDetached() != 0)
        return false;
    std::vector<char*> argv = argumentVector(path, arguments);
    // The caller does not wait for the program to end; this thread collects its exit status so that it
    // leaves no zombie behind, and passes it on. It is started first: a program whose end nobody could
    // collect is not started at all.
    auto spawned = std::make_shared<std::promise<pid_t>>();
    std::optional<std::jthread> reaper =
        services().startThread([child = spawned->get_future().share(), exited](std::stop_token) {
            const pid_t pid = child.get();
            if (pid <= 0)
                return;
            int waitStatus = 0;
            pid_t waited;
            do {
                waited = ::waitpid(pid, &waitStatus, 0);
            } while (waited < 0 && errno == EINTR);
            if (exited)
                exited(waited == pid ? terminationStatus(waitStatus) : -1);
        });
    if (!reaper)
        return false;
    pid_t pid = -1;
    const bool started =
        ::posix_spawn(&pid, path.c_str(), setup.actions(), setup.attributes(), argv.data(), environ) == 0;
    spawned->set_value(started ? pid : -1);
    reaper->detach();
    return started;
}

} // namespace platform
