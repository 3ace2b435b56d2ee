/*
 * Fills the table of system calls the program works through, holds it once per process and lets a
 * scope swap it. Callers go through services() at each use, so a replacement takes effect at their
 * next call.
 */
#include "platform/Services.h"

#include "platform/MemoryRelease.h"

#include <cstdlib>
#include <unistd.h>

namespace platform {

Services systemServices()
{
    // Entries are only stored here, never called: systemStateFolder calls services(), which must
    // not be re-entered while its static is being initialized.
    Services s;
    s.homeDirectory = systemHomeDirectory;
    s.userId = [] { return uint32_t(::getuid()); };
    s.now = [] { return QDateTime::currentDateTimeUtc(); };
    s.runProcess = runSystemProcess;
    s.mountedVolumes = systemMountedVolumes;
    s.volumeCapacity = systemVolumeCapacity;
    s.runningApplications = systemRunningApplications;
    s.requestQuit = systemRequestQuit;
    s.executablePath = systemExecutablePath;
    s.ownPid = [] { return int32_t(::getpid()); };
    s.physicalMemory = systemPhysicalMemory;
    s.isReadable = [](const std::filesystem::path& p) { return ::access(p.c_str(), R_OK) == 0; };
    s.isExecutable = [](const std::filesystem::path& p) { return ::access(p.c_str(), X_OK) == 0; };
    s.ownBundlePath = []() -> std::optional<std::filesystem::path> { return std::nullopt; };
    s.memoryReleaseHelper = systemMemoryReleaseHelper;
    s.applicationFolders = [] { return std::vector<std::filesystem::path>{"/Applications"}; };
    s.startThread = startSystemThread;
    s.stateFolder = systemStateFolder;
    return s;
}

std::filesystem::path systemStateFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative or empty XDG_STATE_HOME is ignored. The home comes from services(), so a replaced
    // homeDirectory moves this folder too: /home/a gives /home/a/.local/state/brimlora.
    const std::filesystem::path base =
        state && state[0] == '/' ? std::filesystem::path(state) : services().homeDirectory() / ".local/state";
    return base / "brimlora";
}

Services& services()
{
    static Services instance = systemServices();
    return instance;
}

ScopedServices::ScopedServices(Services replacement) : saved_(services())
{
    // saved_ already holds a copy of the previous table, so nested scopes must end in reverse
    // order.
    services() = std::move(replacement);
}
ScopedServices::~ScopedServices()
{
    services() = std::move(saved_);
}

} // namespace platform
