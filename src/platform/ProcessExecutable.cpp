#include "platform/Services.h"

#include <cerrno>
#include <string>
#include <system_error>

namespace platform {

ExecutableLookup systemExecutablePath(int32_t pid)
{
    if (pid <= 0)
        return {};
    // The kernel's link names the file the process runs now, so a pid reused by another program reads
    // that program's path.
    std::error_code error;
    std::filesystem::path target =
        std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    // The link of a running process that is not ours to trace cannot be read; only a missing one (or a
    // zombie's empty one) means the process no longer runs a program.
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
        return ExecutableLookup::unreadable();
    if (error || target.empty())
        return {};
    return ExecutableLookup(std::move(target));
}

} // namespace platform
