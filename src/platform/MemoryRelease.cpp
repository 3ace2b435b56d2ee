#include "platform/MemoryRelease.h"

#include <sys/stat.h>
#include <system_error>

#ifndef BRIMLORA_HELPER_FROM_BINDIR
#error "BRIMLORA_HELPER_FROM_BINDIR names the helper folder relative to the installed program's folder"
#endif

namespace platform {

namespace {

bool onlyRootCanChange(const struct stat& status)
{
    return status.st_uid == 0 && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

std::filesystem::path memoryReleaseHelperFolder(const std::filesystem::path& programFolder)
{
    return (programFolder / BRIMLORA_HELPER_FROM_BINDIR).lexically_normal();
}

std::optional<std::filesystem::path> trustedMemoryReleaseHelper(const std::filesystem::path& folder)
{
    std::error_code error;
    const auto helper = std::filesystem::canonical(folder / memoryReleaseHelperName, error);
    if (error)
        return std::nullopt;
    // The resolved path holds no links, so lstat sees each folder pkexec will pass through.
    struct stat status
    {
    };
    if (::lstat(helper.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || !onlyRootCanChange(status) ||
        (status.st_mode & S_IXUSR) == 0)
        return std::nullopt;
    for (auto above = helper.parent_path();; above = above.parent_path()) {
        if (::lstat(above.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || !onlyRootCanChange(status))
            return std::nullopt;
        if (above == above.root_path())
            return helper;
    }
}

std::optional<std::filesystem::path> systemMemoryReleaseHelper()
{
    // The kernel's link to the running executable gives its folder as bytes, with no detour through a
    // text type, and with the links of an installed start command already resolved.
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !executable.is_absolute())
        return std::nullopt;
    return trustedMemoryReleaseHelper(memoryReleaseHelperFolder(executable.parent_path()));
}

} // namespace platform
