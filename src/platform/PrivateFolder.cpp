#include "platform/PrivateFolder.h"

#include "platform/FolderDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool isPrivateFolder(const std::filesystem::path& folder)
{
    if (!folder.is_absolute())
        return false;
    // O_NOFOLLOW refuses a link in the last place; the checks are made on what was opened.
    const FolderDescriptor opened(::open(folder.c_str(), folderOpenFlags));
    struct stat info
    {
    };
    if (!opened.isOpen() || ::fstat(opened.get(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

bool makePrivateFolder(const std::filesystem::path& folder)
{
    if (!folder.is_absolute())
        return false;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return isPrivateFolder(folder);
}

} // namespace platform
