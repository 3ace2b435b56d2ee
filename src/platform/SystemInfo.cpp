#include "platform/Services.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {

std::filesystem::path systemHomeDirectory()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

std::optional<VolumeCapacity> systemVolumeCapacity(const std::filesystem::path& path)
{
    struct statvfs info
    {
    };
    if (::statvfs(path.c_str(), &info) != 0)
        return std::nullopt;
    VolumeCapacity capacity;
    capacity.total = int64_t(info.f_blocks) * int64_t(info.f_frsize);
    // What an ordinary user may still write, the closest figure to "available for important usage".
    capacity.availableForImportantUsage = int64_t(info.f_bavail) * int64_t(info.f_frsize);
    return capacity;
}

std::optional<int64_t> systemPhysicalMemory()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return std::nullopt;
    return int64_t(pages) * int64_t(pageSize);
}

// No application bundles run on this system.
std::vector<RunningApplication> systemRunningApplications()
{
    return {};
}

} // namespace platform
