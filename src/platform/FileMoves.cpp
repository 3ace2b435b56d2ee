#include "platform/FileMoves.h"

#include "platform/SafetyError.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

std::error_code moveWithoutReplacingAt(int from, const std::string& name, int to, const std::string& newName)
{
#ifdef SYS_renameat2
    if (::syscall(SYS_renameat2, from, name.c_str(), to, newName.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno != ENOSYS && errno != EINVAL)
        return {errno, std::generic_category()};
#endif
    // File systems without renameat2: a hard link never replaces its destination. Folders cannot be
    // linked, so they are refused rather than moved with a check that could race.
    if (::linkat(from, name.c_str(), to, newName.c_str(), 0) != 0)
        return {errno, std::generic_category()};
    if (::unlinkat(from, name.c_str(), 0) != 0) {
        const int error = errno;
        ::unlinkat(to, newName.c_str(), 0);
        return {error, std::generic_category()};
    }
    return {};
}

std::error_code openDestinationFolder(const std::filesystem::path& folder, unsigned mode,
                                      FolderDescriptor& opened)
{
    FolderDescriptor parent;
    std::string name;
    if (const auto error = openParentFromRoot(folder, parent, name))
        return error;
    return openOrCreateFolderAt(parent.get(), name, mode, opened);
}

std::error_code moveIntoFolder(const std::filesystem::path& source,
                               const std::optional<FileIdentity>& expected, int destination,
                               const std::string& newName)
{
    FolderDescriptor parent;
    std::string name;
    if (const auto error = openParentFromRoot(source, parent, name))
        return error;
    if (expected) {
        if (const auto error = checkIdentityAt(parent.get(), name, *expected))
            return error;
    }
    if (const auto error = moveWithoutReplacingAt(parent.get(), name, destination, newName))
        return error;
    // The entry may have been swapped between the check and the rename; what arrived must be what was
    // checked, else it goes back where it came from.
    if (expected) {
        if (checkIdentityAt(destination, newName, *expected)) {
            moveWithoutReplacingAt(destination, newName, parent.get(), name);
            return SafetyError::changedSinceScan;
        }
    }
    return {};
}

QString errorDescription(const std::error_code& error)
{
    return QString::fromLocal8Bit(error.message());
}

} // namespace platform
