#include "platform/Trash.h"

#include "platform/FileMoves.h"
#include "platform/FolderDescriptor.h"
#include "platform/SafetyError.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

std::error_code lastError()
{
    return {errno, std::generic_category()};
}

constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Folders held open at once while a tree is removed; deeper levels are closed and reached again
// through "..", checked against the level's recorded identity.
constexpr std::size_t kOpenFolderLimit = 32;

// Cuts a byte string to at most length bytes without splitting a UTF-8 sequence, so that a shortened
// name stays as readable as the original.
std::string cutToLength(const std::string& text, std::size_t length)
{
    if (text.size() <= length)
        return text;
    std::size_t end = length;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// "name", then "name 2.ext", "name 3.ext"...; names work on the OS's bytes, never on display text.
std::string candidateName(const std::filesystem::path& name, const std::string& suffix)
{
    if (suffix.empty())
        return name.native();
    const std::string extension = name.extension().native();
    const std::string stem = name.stem().native();
    const std::size_t room =
        NAME_MAX > suffix.size() + extension.size() ? NAME_MAX - suffix.size() - extension.size() : 0;
    return cutToLength(stem, room) + suffix + extension;
}

// The names in the folder open at fd, read before anything is removed so that removal never races the
// listing itself.
std::error_code namesIn(int fd, std::vector<std::string>& names)
{
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return lastError();
    DIR* stream = ::fdopendir(copy);
    if (!stream) {
        const auto error = lastError();
        ::close(copy);
        return error;
    }
    std::error_code error;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(stream);
        if (!entry) {
            if (errno != 0)
                error = lastError();
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        names.emplace_back(entry->d_name);
    }
    ::closedir(stream);
    return error;
}

// Removes a folder tree without recursion. Each level keeps its name, its identity and the names still
// to remove; only the deepest kOpenFolderLimit levels hold a descriptor.
class TreeRemoval
{
public:
    explicit TreeRemoval(int base) : base_(base) {}

    std::error_code run(const std::string& name, const FileIdentity& identity)
    {
        if (const auto error = enter(base_, name, identity))
            return error;
        while (!levels_.empty()) {
            Level& level = levels_.back();
            if (!level.listed) {
                level.listed = true;
                note(namesIn(level.fd.get(), level.pending));
            }
            if (!level.pending.empty()) {
                const std::string child = std::move(level.pending.back());
                level.pending.pop_back();
                if (const auto error = removeChild(level.fd.get(), child))
                    return error;
                continue;
            }
            if (const auto error = leave())
                return error;
        }
        return first_;
    }

private:
    struct Level
    {
        std::string name;
        FileIdentity identity;
        FolderDescriptor fd;
        std::vector<std::string> pending;
        bool listed = false;
    };

    void note(const std::error_code& error)
    {
        if (error && !first_)
            first_ = error;
    }

    // A hard error (a level no longer the folder it was) ends the whole removal.
    std::error_code enter(int parent, const std::string& name, const FileIdentity& identity)
    {
        const int fd = ::openat(parent, name.c_str(), kDirectoryFlags);
        if (fd < 0) {
            note(lastError());
            return {};
        }
        Level level{name, identity, FolderDescriptor(fd), {}, false};
        struct stat info
        {
        };
        if (::fstat(fd, &info) != 0 || uint64_t(info.st_dev) != identity.device ||
            uint64_t(info.st_ino) != identity.inode)
            return SafetyError::changedSinceScan;
        levels_.push_back(std::move(level));
        if (levels_.size() > kOpenFolderLimit)
            levels_[levels_.size() - 1 - kOpenFolderLimit].fd.reset();
        return {};
    }

    std::error_code removeChild(int folder, const std::string& name)
    {
        FileIdentity identity;
        if (const auto error = identityAt(folder, name, identity)) {
            if (error != std::errc::no_such_file_or_directory)
                note(error);
            return {};
        }
        if (identity.type != EntryType::directory) {
            if (::unlinkat(folder, name.c_str(), 0) != 0 && errno != ENOENT)
                note(lastError());
            return {};
        }
        return enter(folder, name, identity);
    }

    // Done with the deepest level: its parent is opened again when it was closed, then the emptied
    // folder is removed from it.
    std::error_code leave()
    {
        Level done = std::move(levels_.back());
        levels_.pop_back();
        int parent = base_;
        if (!levels_.empty()) {
            Level& above = levels_.back();
            if (!above.fd.isOpen()) {
                const int fd = ::openat(done.fd.get(), "..", kDirectoryFlags);
                if (fd < 0)
                    return lastError();
                above.fd.reset(fd);
                struct stat info
                {
                };
                if (::fstat(fd, &info) != 0 || uint64_t(info.st_dev) != above.identity.device ||
                    uint64_t(info.st_ino) != above.identity.inode)
                    return SafetyError::changedSinceScan;
            }
            parent = above.fd.get();
        }
        done.fd.reset();
        if (::unlinkat(parent, done.name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)
            note(lastError());
        return {};
    }

    int base_;
    std::vector<Level> levels_;
    std::error_code first_;
};

// Opens the folder holding target and checks the entry there is still the object the scan saw.
std::error_code openTarget(const std::filesystem::path& target, const std::optional<FileIdentity>& expected,
                           FolderDescriptor& parent, std::string& name, FileIdentity& found)
{
    if (const auto error = openParentFromRoot(target, parent, name))
        return error;
    if (name == ".")
        return {EINVAL, std::generic_category()};
    if (const auto error = identityAt(parent.get(), name, found))
        return error;
    if (expected && found != *expected)
        return SafetyError::changedSinceScan;
    return {};
}

} // namespace

std::filesystem::path homeTrashFolder(const std::filesystem::path& home)
{
    return home / ".Trash";
}

std::error_code moveToTrash(const std::filesystem::path& target, const std::filesystem::path& trashFolder,
                            std::filesystem::path* movedTo, const std::optional<FileIdentity>& expected)
{
    FolderDescriptor parent;
    std::string name;
    FileIdentity found;
    if (const auto error = openTarget(target, expected, parent, name, found))
        return error;
    FolderDescriptor trash;
    if (const auto error = openDestinationFolder(trashFolder, 0700, trash))
        return error;

    std::mt19937 random{std::random_device{}()};
    for (int attempt = 1;; ++attempt) {
        std::string suffix;
        if (attempt >= 2 && attempt <= 1000)
            suffix = " " + std::to_string(attempt);
        else if (attempt > 1000 && attempt <= 1100)
            suffix = " " + std::to_string(random() % 1000000000u);
        else if (attempt > 1100)
            return {EEXIST, std::generic_category()};
        const std::string destination = candidateName(name, suffix);
        const auto error = moveWithoutReplacingAt(parent.get(), name, trash.get(), destination);
        if (error == std::errc::file_exists)
            continue;
        if (error)
            return error;
        // Swapped between the look and the rename: what arrived goes back where it came from.
        if (checkIdentityAt(trash.get(), destination, found)) {
            moveWithoutReplacingAt(trash.get(), destination, parent.get(), name);
            return SafetyError::changedSinceScan;
        }
        if (movedTo)
            *movedTo = trashFolder / destination;
        return {};
    }
}

std::error_code removePermanently(const std::filesystem::path& target,
                                  const std::optional<FileIdentity>& expected)
{
    FolderDescriptor parent;
    std::string name;
    FileIdentity found;
    if (const auto error = openTarget(target, expected, parent, name, found))
        return error;
    if (found.type != EntryType::directory)
        return ::unlinkat(parent.get(), name.c_str(), 0) == 0 ? std::error_code{} : lastError();
    return TreeRemoval(parent.get()).run(name, found);
}

} // namespace platform
