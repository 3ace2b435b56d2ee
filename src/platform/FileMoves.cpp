#include "platform/FileMoves.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

std::error_code moveWithoutReplacing(const std::filesystem::path& source,
                                     const std::filesystem::path& destination)
{
#ifdef SYS_renameat2
    if (::syscall(SYS_renameat2, AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) ==
        0)
        return {};
    if (errno != ENOSYS && errno != EINVAL)
        return {errno, std::generic_category()};
#endif
    // File systems without renameat2: a hard link never replaces its destination. Folders cannot be
    // linked, so they are refused rather than moved with a check that could race.
    if (::link(source.c_str(), destination.c_str()) != 0)
        return {errno, std::generic_category()};
    if (::unlink(source.c_str()) != 0) {
        const int error = errno;
        ::unlink(destination.c_str());
        return {error, std::generic_category()};
    }
    return {};
}

QString errorDescription(const std::error_code& error)
{
    return QString::fromLocal8Bit(error.message());
}

} // namespace platform
