#include "platform/Services.h"

#include <string>
#include <system_error>

namespace platform {

std::optional<std::filesystem::path> systemExecutablePath(int32_t pid)
{
    if (pid <= 0)
        return std::nullopt;
    // The kernel's link names the file the process runs now, so a pid reused by another program reads
    // that program's path.
    std::error_code error;
    std::filesystem::path target =
        std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    if (error || target.empty())
        return std::nullopt;
    return target;
}

} // namespace platform
