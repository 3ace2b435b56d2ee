#include "platform/DirectoryWalker.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

EntryType typeOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return EntryType::regular;
    if (S_ISDIR(mode))
        return EntryType::directory;
    if (S_ISLNK(mode))
        return EntryType::symlink;
    return EntryType::other;
}

// DT_UNKNOWN (some file systems never fill d_type) leaves the type to fstatat.
std::optional<EntryType> typeOfDirent(unsigned char type)
{
    switch (type) {
    case DT_REG:
        return EntryType::regular;
    case DT_DIR:
        return EntryType::directory;
    case DT_LNK:
        return EntryType::symlink;
    case DT_UNKNOWN:
        return std::nullopt;
    default:
        return EntryType::other;
    }
}

EntryStatus statusOf(const struct stat& info)
{
    EntryStatus status;
    status.type = typeOfMode(info.st_mode);
    status.allocatedBytes = int64_t(info.st_blocks) * 512;
    status.modifiedSeconds = int64_t(info.st_mtim.tv_sec);
    status.modifiedNanoseconds = int32_t(info.st_mtim.tv_nsec);
    status.device = uint64_t(info.st_dev);
    status.inode = uint64_t(info.st_ino);
    return status;
}

bool isDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

DIR* openFolderAt(int parent, const char* name)
{
    const int fd = ::openat(parent, name, folderFlags);
    if (fd < 0)
        return nullptr;
    DIR* dir = ::fdopendir(fd);
    if (!dir)
        ::close(fd);
    return dir;
}

// Removes trailing separators but keeps a lone "/" meaningful: children of "/" read "/name".
std::string rootPrefix(const std::filesystem::path& root)
{
    std::string prefix = root.native();
    while (!prefix.empty() && prefix.back() == '/')
        prefix.pop_back();
    return prefix;
}

} // namespace

std::optional<EntryStatus> entryStatus(const std::filesystem::path& path)
{
    struct stat info
    {
    };
    if (::fstatat(AT_FDCWD, path.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return statusOf(info);
}

bool pathExists(const std::filesystem::path& path)
{
    struct stat info
    {
    };
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

std::optional<std::vector<DirectoryEntry>> listDirectory(const std::filesystem::path& folder,
                                                         bool includeHidden)
{
    if (folder.empty())
        return std::nullopt;
    DIR* dir = openFolderAt(AT_FDCWD, folder.c_str());
    if (!dir)
        return std::nullopt;
    std::vector<DirectoryEntry> entries;
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (isDotOrDotDot(entry->d_name) || (!includeHidden && entry->d_name[0] == '.'))
            continue;
        DirectoryEntry item;
        item.path = folder / entry->d_name;
        struct stat info
        {
        };
        if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0)
            item.status = statusOf(info);
        entries.push_back(std::move(item));
    }
    ::closedir(dir);
    return entries;
}

WalkResult walkTree(const std::filesystem::path& root, const WalkOptions& options,
                    const std::function<WalkAction(const WalkEntry&)>& visit)
{
    if (root.empty())
        return WalkResult::notWalked;
    DIR* rootDir = openFolderAt(AT_FDCWD, root.c_str());
    if (!rootDir)
        return WalkResult::notWalked;

    struct Level
    {
        DIR* dir;
        size_t pathLength; // length of this folder's path in the shared buffer
    };
    // Owns every open folder, so that a visitor's exception closes them too.
    struct Stack
    {
        std::vector<Level> levels;
        ~Stack()
        {
            for (const Level& level : levels)
                ::closedir(level.dir);
        }
    } stack;

    // One growing buffer for every path of the walk: entering a level appends "/name", leaving it
    // truncates, so no entry costs a path allocation.
    std::string path = rootPrefix(root);
    path.reserve(path.size() + 256);
    stack.levels.push_back({rootDir, path.size()});

    EntryStatus status;
    while (!stack.levels.empty()) {
        const Level level = stack.levels.back();
        const dirent* entry = ::readdir(level.dir);
        if (!entry) {
            // End of the folder or a read error: either way this folder is done.
            ::closedir(level.dir);
            stack.levels.pop_back();
            continue;
        }
        const char* name = entry->d_name;
        if (isDotOrDotDot(name) || (!options.includeHidden && name[0] == '.'))
            continue;

        const size_t nameLength = std::strlen(name);
        path.resize(level.pathLength);
        path.push_back('/');
        path.append(name, nameLength);

        const int fd = ::dirfd(level.dir);
        std::optional<EntryType> type = typeOfDirent(entry->d_type);
        const EntryStatus* known = nullptr;
        if (!type || *type == EntryType::regular || options.statEveryEntry) {
            struct stat info
            {
            };
            if (::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) == 0) {
                status = statusOf(info);
                known = &status;
                type = status.type;
            }
        }

        const WalkEntry walkEntry{std::string_view(path),
                                  std::string_view(path).substr(path.size() - nameLength),
                                  int(stack.levels.size()), type.value_or(EntryType::other), known};
        const WalkAction action = visit(walkEntry);
        if (action == WalkAction::stop)
            return WalkResult::stopped;
        if (action == WalkAction::proceed && walkEntry.type == EntryType::directory) {
            // O_NOFOLLOW: a folder swapped for a link since the listing is not entered.
            if (DIR* child = openFolderAt(fd, name))
                stack.levels.push_back({child, path.size()});
        }
    }
    return WalkResult::completed;
}

} // namespace platform
