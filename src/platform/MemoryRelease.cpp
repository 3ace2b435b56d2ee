/*
 * Locates the helper on disk without running it: one function lists the candidate folders in
 * order, another returns the first usable match, and systemMemoryReleaseHelper joins the two.
 */
#include "platform/MemoryRelease.h"

#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#ifndef BRIMLORA_LIBEXEC_DIR
#error "BRIMLORA_LIBEXEC_DIR names the installed helper folder"
#endif

namespace platform {

std::vector<std::filesystem::path> memoryReleaseHelperFolders()
{
    std::vector<std::filesystem::path> folders;
    // The kernel's link to the running executable gives its folder as bytes, with no detour through a
    // text type.
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // When the link cannot be read, the installed folder is the only candidate.
    if (!error && executable.is_absolute())
        folders.push_back(executable.parent_path());
    folders.emplace_back(BRIMLORA_LIBEXEC_DIR);
    return folders;
}

std::optional<std::filesystem::path>
findMemoryReleaseHelper(const std::vector<std::filesystem::path>& folders)
{
    for (const auto& folder : folders) {
        const auto candidate = folder / memoryReleaseHelperName;
        struct stat status
        {
        };
        // stat follows links, so a link to a regular file counts. The type test keeps out a folder
        // of that name, whose search permission would pass X_OK.
        if (::stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> systemMemoryReleaseHelper()
{
    return findMemoryReleaseHelper(memoryReleaseHelperFolders());
}

} // namespace platform
