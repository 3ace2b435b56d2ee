/*
 * Opens folders one component at a time, each relative to its parent's descriptor and with links
 * refused, and reads entries through those descriptors with statx. Path-based calls first split an
 * absolute path and start at "/", while openFolderBelow starts at a descriptor the caller keeps.
 * The identity functions all rest on lookAt, so a scan record and a later check are built from the
 * same fields. Failures come back as error codes, and the output argument is set only on success.
 */
#include "platform/FolderDescriptor.h"

#include "platform/SafetyError.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

const int folderOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::error_code lastError()
{
    return {errno, std::generic_category()};
}

namespace {

bool isLinkAt(int parent, const char* name)
{
    struct stat info
    {
    };
    return ::fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

// Opens one component; Linux says "not a folder" (or "too many links") for a link opened with
// O_NOFOLLOW | O_DIRECTORY, which is named for what it is here.
std::error_code openComponent(int parent, const char* name, FolderDescriptor& opened)
{
    const int fd = ::openat(parent, name, folderOpenFlags);
    if (fd >= 0) {
        opened.reset(fd);
        return {};
    }
    // Saved before isLinkAt, whose own fstatat may overwrite errno.
    const auto error = lastError();
    if ((error.value() == ENOTDIR || error.value() == ELOOP) && isLinkAt(parent, name))
        return SafetyError::linkOnTheWay;
    return error;
}

std::vector<std::string> componentsOf(const std::filesystem::path& path)
{
    std::vector<std::string> parts;
    // Normalizing works on the text alone: "/a/./b/../c/" becomes the parts "a" and "c", without
    // asking the disk what "b" is. The empty part that a trailing slash leaves is dropped.
    for (const auto& part : path.lexically_normal().relative_path()) {
        if (!part.empty() && part != ".")
            parts.push_back(part.native());
    }
    return parts;
}

// The first count parts below base, which stays open and is not taken over.
std::error_code openComponentsBelow(int base, const std::vector<std::string>& parts, std::size_t count,
                                    FolderDescriptor& opened)
{
    FolderDescriptor folder;
    for (std::size_t i = 0; i < count; ++i) {
        FolderDescriptor next;
        // The first part is looked up in base, each later one in the folder just opened, so the
        // parent must stay open until its child is. A failure midway leaves opened as it was.
        if (const auto error = openComponent(i == 0 ? base : folder.get(), parts[i].c_str(), next))
            return error;
        folder = std::move(next);
    }
    opened = std::move(folder);
    return {};
}

std::error_code openComponents(const std::vector<std::string>& parts, std::size_t count,
                               FolderDescriptor& opened)
{
    FolderDescriptor root(::open("/", folderOpenFlags));
    if (!root.isOpen())
        return lastError();
    // With no parts the loop in openComponentsBelow would open nothing, so the path "/" is
    // answered with the root descriptor itself.
    if (count == 0) {
        opened = std::move(root);
        return {};
    }
    return openComponentsBelow(root.get(), parts, count, opened);
}

} // namespace

std::error_code openFolderBelow(int base, const std::string& relative, FolderDescriptor& opened)
{
    std::vector<std::string> parts;
    std::size_t begin = 0;
    // For "a/b" the slash is at 1, giving "a" and begin 2; the next search finds none and is
    // capped at the size 3, giving "b" and begin 4, which ends the loop. An empty text yields one
    // empty part, which openat refuses with ENOENT.
    while (begin <= relative.size()) {
        const std::size_t slash = std::min(relative.find('/', begin), relative.size());
        parts.push_back(relative.substr(begin, slash - begin));
        begin = slash + 1;
    }
    return openComponentsBelow(base, parts, parts.size(), opened);
}

// Takes ownership of fd and closes the descriptor held before; a negative value means none is
// held.
void FolderDescriptor::reset(int fd)
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
}

std::error_code openFolderFromRoot(const std::filesystem::path& folder, FolderDescriptor& opened)
{
    if (!folder.is_absolute())
        return {EINVAL, std::generic_category()};
    const auto parts = componentsOf(folder);
    return openComponents(parts, parts.size(), opened);
}

std::error_code openParentFromRoot(const std::filesystem::path& target, FolderDescriptor& parent,
                                   std::string& name)
{
    if (!target.is_absolute())
        return {EINVAL, std::generic_category()};
    // For "/a/b/c" the folders "a" and "b" are opened and name becomes "c", which is not looked up
    // here and may be missing. "/" has no last component and gives EINVAL.
    const auto parts = componentsOf(target);
    if (parts.empty() || parts.back() == "..")
        return {EINVAL, std::generic_category()};
    if (const auto error = openComponents(parts, parts.size() - 1, parent))
        return error;
    name = parts.back();
    return {};
}

std::error_code openOrCreateFolderAt(int parent, const std::string& name, unsigned mode,
                                     FolderDescriptor& opened)
{
    struct stat info
    {
    };
    if (::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            return lastError();
        // EEXIST means another process made the entry after the look above; the open below decides
        // whether it is a usable folder. The process umask still applies to mode.
        if (::mkdirat(parent, name.c_str(), mode_t(mode)) != 0 && errno != EEXIST)
            return lastError();
    }
    const int fd = ::openat(parent, name.c_str(), folderOpenFlags);
    if (fd >= 0) {
        opened.reset(fd);
        return {};
    }
    if (::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
        return S_ISLNK(info.st_mode) ? SafetyError::folderIsLink : SafetyError::notAFolder;
    return lastError();
}

std::error_code lookAt(int parent, const std::string& name, EntryLook& look)
{
    struct statx info
    {
    };
    // An empty name asks about the object open at parent itself, which is how callers examine a
    // folder they already hold.
    const int flags = AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT | (name.empty() ? AT_EMPTY_PATH : 0);
    if (::statx(parent, name.c_str(), flags, STATX_BASIC_STATS | STATX_BTIME | STATX_MNT_ID, &info) != 0)
        return lastError();
    look.place = placeOf(info);
    look.identity = {look.place.device, uint64_t(info.stx_ino), entryTypeOfMode(info.stx_mode), 0};
    // Without this bit the birth time stays 0, which sameObject takes as unknown rather than as a
    // difference.
    if (info.stx_mask & STATX_BTIME)
        look.identity.birthNanoseconds =
            int64_t(info.stx_btime.tv_sec) * 1'000'000'000 + int64_t(info.stx_btime.tv_nsec);
    look.allocatedBytes = int64_t(info.stx_blocks) * 512;
    look.modifiedSeconds = int64_t(info.stx_mtime.tv_sec);
    look.modifiedNanoseconds = int32_t(info.stx_mtime.tv_nsec);
    return {};
}

std::error_code identityAt(int parent, const std::string& name, FileIdentity& identity)
{
    EntryLook look;
    // lookAt would describe the parent folder for an empty name, so a missing name must not reach
    // it and pass for an entry.
    if (name.empty())
        return {ENOENT, std::generic_category()};
    if (const auto error = lookAt(parent, name, look))
        return error;
    identity = look.identity;
    return {};
}

std::optional<FileIdentity> identityOf(const std::filesystem::path& path)
{
    FolderDescriptor parent;
    std::string name;
    FileIdentity identity;
    if (openParentFromRoot(path, parent, name) || identityAt(parent.get(), name, identity))
        return std::nullopt;
    return identity;
}

// A lookup error is passed on unchanged, so callers can tell an entry that is gone from one whose
// name now holds another object, which gives changedSinceScan.
std::error_code checkIdentityAt(int parent, const std::string& name, const FileIdentity& expected)
{
    FileIdentity found;
    if (const auto error = identityAt(parent, name, found))
        return error;
    return sameObject(found, expected) ? std::error_code{} : SafetyError::changedSinceScan;
}

EntryType entryTypeOfMode(unsigned mode)
{
    if (S_ISREG(mode))
        return EntryType::regular;
    if (S_ISDIR(mode))
        return EntryType::directory;
    if (S_ISLNK(mode))
        return EntryType::symlink;
    return EntryType::other;
}

} // namespace platform
