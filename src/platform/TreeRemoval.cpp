#include "platform/TreeRemoval.h"

#include "platform/SafetyError.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

// The entries of the folder open at fd, read before anything is removed so that removal never races
// the listing itself.
std::error_code namesIn(int fd, std::vector<TreeRemoval::Listed>& names)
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
        names.push_back({entry->d_name, entry->d_type});
    }
    ::closedir(stream);
    return error;
}

} // namespace

TreeRemoval::TreeRemoval(int base) : base_(base), copiesUp_(copiesUpOnChange(base))
{
}

std::error_code TreeRemoval::run(const std::string& name, const EntryLook& look)
{
    root_ = look;
    if (const auto error = enter(base_, name, &look))
        return error;
    while (!levels_.empty()) {
        Level& level = levels_.back();
        if (!level.listed) {
            level.listed = true;
            note(namesIn(level.fd.get(), level.pending));
        }
        if (!level.pending.empty()) {
            const Listed child = std::move(level.pending.back());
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

void TreeRemoval::note(const std::error_code& error)
{
    if (error && !first_)
        first_ = error;
}

// A folder looked at now is the object recorded for it, on the same file system.
bool TreeRemoval::matches(const EntryLook& now, const EntryLook& recorded) const
{
    return sameObject(now.identity, copiesUp_ ? withoutBirthTime(recorded.identity) : recorded.identity) &&
           sameFileSystem(now.place, recorded.place);
}

bool TreeRemoval::isStill(int fd, const EntryLook& recorded) const
{
    EntryLook now;
    return !lookAt(fd, "", now) && matches(now, recorded);
}

// Opens the folder name in parent as the next level. A hard error (a level no longer the folder it was)
// ends the whole removal. expected is the look taken before, when there is one; a folder met in a
// listing is looked at once open, through its descriptor.
std::error_code TreeRemoval::enter(int parent, const std::string& name, const EntryLook* expected)
{
    const int fd = ::openat(parent, name.c_str(), folderOpenFlags);
    if (fd < 0) {
        // Swapped for something that is no folder since it was looked at: it stays, and says so.
        note(errno == ENOENT                      ? std::error_code{}
             : errno == ENOTDIR || errno == ELOOP ? std::error_code(SafetyError::changedSinceScan)
                                                  : lastError());
        return {};
    }
    FolderDescriptor folder(fd);
    EntryLook look;
    if (const auto error = lookAt(fd, "", look)) {
        note(error);
        return {};
    }
    if (expected && !matches(look, *expected))
        return SafetyError::changedSinceScan;
    // A mount point (a bind mount, another file system) is left with everything on it.
    if (!sameFileSystem(look.place, root_.place)) {
        note(SafetyError::otherFileSystem);
        return {};
    }
    levels_.push_back({name, look, std::move(folder), {}, false});
    if (levels_.size() > openFolderLimit)
        levels_[levels_.size() - 1 - openFolderLimit].fd.reset();
    return {};
}

// Everything but a folder is unlinked by name, which never follows or removes a folder; a folder in the
// name's place (the listing was older, or gave no type) is entered instead.
std::error_code TreeRemoval::removeChild(int folder, const Listed& child)
{
    if (child.type != DT_DIR && child.type != DT_UNKNOWN) {
        if (::unlinkat(folder, child.name.c_str(), 0) == 0 || errno == ENOENT)
            return {};
        if (errno != EISDIR && errno != EPERM) {
            // A file that is a mount point cannot be unlinked.
            note(errno == EBUSY ? std::error_code(SafetyError::otherFileSystem) : lastError());
            return {};
        }
    }
    EntryLook look;
    if (const auto error = lookAt(folder, child.name, look)) {
        if (error != std::errc::no_such_file_or_directory)
            note(error);
        return {};
    }
    if (look.identity.type == EntryType::directory)
        return enter(folder, child.name, nullptr);
    if (!sameFileSystem(look.place, root_.place))
        note(SafetyError::otherFileSystem);
    else if (::unlinkat(folder, child.name.c_str(), 0) != 0 && errno != ENOENT)
        note(lastError());
    return {};
}

// Done with the deepest level: its parent is opened again when it was closed, then the emptied folder is
// removed from it.
std::error_code TreeRemoval::leave()
{
    Level done = std::move(levels_.back());
    levels_.pop_back();
    int parent = base_;
    if (!levels_.empty()) {
        Level& above = levels_.back();
        if (!above.fd.isOpen()) {
            const int fd = ::openat(done.fd.get(), "..", folderOpenFlags);
            if (fd < 0)
                return lastError();
            above.fd.reset(fd);
            if (!isStill(fd, above.look))
                return SafetyError::changedSinceScan;
        }
        parent = above.fd.get();
    }
    done.fd.reset();
    if (::unlinkat(parent, done.name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)
        note(lastError());
    return {};
}

ActOutcome removeEntry(int folder, const FileSystemPlace& place, const std::string& name,
                       const FileIdentity* expected)
{
    EntryLook look;
    if (const auto error = lookAt(folder, name, look))
        return failedOutcome(error);
    if (expected && !sameObject(look.identity, *expected))
        return failedOutcome(SafetyError::changedSinceScan);
    if (!sameFileSystem(look.place, place))
        return failedOutcome(SafetyError::otherFileSystem);
    ActOutcome outcome;
    if (look.identity.type != EntryType::directory) {
        if (::unlinkat(folder, name.c_str(), 0) != 0)
            return failedOutcome(lastError()); // gone since the look: vanished
        return outcome;
    }
    outcome.error = TreeRemoval(folder).run(name, look);
    return outcome;
}

} // namespace platform
