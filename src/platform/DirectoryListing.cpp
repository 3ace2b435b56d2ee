/*
 * Looks at single entries and lists single folders. Single looks go through lookedAt(), by path or
 * by name in an open folder, while both listings share listFolder(), which opens the folder,
 * filters names and hands each child to a callback. The existence checks alone follow a final
 * link. Failure is an empty optional or false, never an exception for a missing path.
 */
#include "platform/DirectoryListing.h"

#include "platform/FolderDescriptor.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// struct stat holds no birth time, so birthNanoseconds stays 0 here, unlike in lookedAt().
EntryStatus statusOf(const struct stat& info)
{
    EntryStatus status;
    status.type = entryTypeOfMode(info.st_mode);
    // st_blocks counts units of 512 bytes whatever the file system's block size: 8 blocks are 4096
    // bytes.
    status.allocatedBytes = int64_t(info.st_blocks) * 512;
    status.modifiedSeconds = int64_t(info.st_mtim.tv_sec);
    status.modifiedNanoseconds = int32_t(info.st_mtim.tv_nsec);
    status.device = uint64_t(info.st_dev);
    status.inode = uint64_t(info.st_ino);
    return status;
}

DIR* openFolderAt(int parent, const char* name)
{
    const int fd = ::openat(parent, name, folderOpenFlags);
    if (fd < 0)
        return nullptr;
    DIR* dir = ::fdopendir(fd);
    // Once fdopendir() succeeds the stream owns the descriptor and closedir() closes it; after a
    // failure it is still ours to close.
    if (!dir)
        ::close(fd);
    return dir;
}

// One entry looked at with statx, so that its identity carries the birth time.
std::optional<EntryStatus> lookedAt(int folder, const std::string& name)
{
    EntryLook look;
    // A non-zero result from lookAt() means failure, and look is then not read.
    if (name.empty() || lookAt(folder, name, look))
        return std::nullopt;
    EntryStatus status;
    status.type = look.identity.type;
    status.allocatedBytes = look.allocatedBytes;
    status.modifiedSeconds = look.modifiedSeconds;
    status.modifiedNanoseconds = look.modifiedNanoseconds;
    status.device = look.identity.device;
    status.inode = look.identity.inode;
    status.birthNanoseconds = look.identity.birthNanoseconds;
    return status;
}

} // namespace

std::optional<EntryStatus> entryStatus(const std::filesystem::path& path)
{
    // AT_FDCWD resolves a relative path against the working directory; an absolute path ignores
    // it.
    return lookedAt(AT_FDCWD, path.native());
}

bool pathExists(const std::filesystem::path& path)
{
    struct stat info
    {
    };
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

std::optional<EntryStatus> entryStatusAt(int folder, const std::string& name)
{
    return lookedAt(folder, name);
}

bool pathExistsAt(int folder, const std::string& name)
{
    struct stat info
    {
    };
    // Flags of 0 make fstatat() follow a link, as stat() does in pathExists().
    return !name.empty() && ::fstatat(folder, name.c_str(), &info, 0) == 0;
}

namespace {

// Calls add(descriptor, name, path) for every listed child, with the path as text; false when the
// folder cannot be opened.
template <class Add> bool listFolder(const std::filesystem::path& folder, bool includeHidden, Add add)
{
    if (folder.empty())
        return false;
    DIR* dir = openFolderAt(AT_FDCWD, folder.c_str());
    if (!dir)
        return false;
    // Avoids a doubled separator: "/home/a" becomes "/home/a/", while "/home/a/" and "/" have no
    // filename and are used as they are.
    const std::string prefix = folder.has_filename() ? folder.native() + '/' : folder.native();
    // Belongs to the stream: callbacks may use it during the call but must not close or keep it.
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (isDotOrDotDot(entry->d_name) || (!includeHidden && entry->d_name[0] == '.'))
            continue;
        // The name lives in the stream's buffer, which the next readdir() may overwrite; the path
        // is a copy the callback can keep.
        add(fd, entry->d_name, prefix + entry->d_name);
    }
    ::closedir(dir);
    return true;
}

} // namespace

std::optional<std::vector<DirectoryEntry>> listDirectory(const std::filesystem::path& folder,
                                                         bool includeHidden)
{
    std::vector<DirectoryEntry> entries;
    const bool listed =
        listFolder(folder, includeHidden, [&entries](int fd, const char* name, std::string path) {
            DirectoryEntry item;
            item.path = std::filesystem::path(std::move(path));
            struct stat info
            {
            };
            // Looking up by name in the open folder spares walking the whole path for each child.
            // A child that vanished since it was read is still listed, without a status.
            if (::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) == 0)
                item.status = statusOf(info);
            entries.push_back(std::move(item));
        });
    // An empty folder gives an empty vector; nothing is kept for a folder that could not be
    // opened.
    if (!listed)
        return std::nullopt;
    return entries;
}

std::optional<std::vector<std::string>> listPaths(const std::filesystem::path& folder, bool includeHidden)
{
    std::vector<std::string> paths;
    if (!listFolder(folder, includeHidden,
                    [&paths](int, const char*, std::string path) { paths.push_back(std::move(path)); }))
        return std::nullopt;
    return paths;
}

} // namespace platform
