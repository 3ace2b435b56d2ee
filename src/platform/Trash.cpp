#include "platform/Trash.h"

#include "platform/FolderWorkPool.h"
#include "platform/SafetyError.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// Folders held open at once while a tree is removed; deeper levels are closed and reached again
// through "..", checked against the level's recorded identity.
constexpr std::size_t kOpenFolderLimit = 32;

// Entries a thread takes at a time from a run of one folder's removals, and the most threads that join
// the calling one on a run.
constexpr std::size_t kRunChunk = 64;
constexpr unsigned kRemovalHelpers = 1;

// The Trash's names for an entry: its own, "name 2.ext" to "name 1000.ext", then a hundred random
// numbers, then none.
std::function<std::string(int)> trashNames(const std::string& name)
{
    return [name, random = std::mt19937{std::random_device{}()}](int attempt) mutable -> std::string {
        if (attempt <= 1000)
            return numberedName(name, attempt);
        if (attempt <= 1100)
            return numberedName(name, int(1001 + random() % 1000000000u));
        return {};
    };
}

// One name of a listing with the type the listing gave (DT_UNKNOWN where the file system gives none).
struct Listed
{
    std::string name;
    unsigned char type;
};

// The entries of the folder open at fd, read before anything is removed so that removal never races
// the listing itself.
std::error_code namesIn(int fd, std::vector<Listed>& names)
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

// The folder open at fd is still the object recorded for it, on the same mount.
bool isStill(int fd, const EntryLook& recorded)
{
    EntryLook now;
    return !lookAt(fd, "", now) && now.identity.device == recorded.identity.device &&
           now.identity.inode == recorded.identity.inode && now.mount == recorded.mount;
}

// Removes a folder tree without recursion, never leaving the mount it starts on. Each level keeps its
// name, its look and the names still to remove; only the deepest kOpenFolderLimit levels hold a
// descriptor. Entries that are gone by the time they are reached need no removal; every other error is
// kept, so the target fails even when only something deep inside it stayed.
class TreeRemoval
{
public:
    explicit TreeRemoval(int base) : base_(base) {}

    std::error_code run(const std::string& name, const EntryLook& look)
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

private:
    struct Level
    {
        std::string name;
        EntryLook look;
        FolderDescriptor fd;
        std::vector<Listed> pending;
        bool listed = false;
    };

    void note(const std::error_code& error)
    {
        if (error && !first_)
            first_ = error;
    }

    // Opens the folder name in parent as the next level. A hard error (a level no longer the folder it
    // was) ends the whole removal. expected is the look taken before, when there is one; a folder met in
    // a listing is looked at once open, through its descriptor.
    std::error_code enter(int parent, const std::string& name, const EntryLook* expected)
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
        if (expected && (look.identity.device != expected->identity.device ||
                         look.identity.inode != expected->identity.inode || look.mount != expected->mount))
            return SafetyError::changedSinceScan;
        // A mount point (a bind mount, another file system) is left with everything on it.
        if (look.mount != root_.mount || look.identity.device != root_.identity.device) {
            note(SafetyError::otherFileSystem);
            return {};
        }
        levels_.push_back({name, look, std::move(folder), {}, false});
        if (levels_.size() > kOpenFolderLimit)
            levels_[levels_.size() - 1 - kOpenFolderLimit].fd.reset();
        return {};
    }

    // Everything but a folder is unlinked by name, which never follows or removes a folder; a folder
    // in the name's place (the listing was older, or gave no type) is entered instead.
    std::error_code removeChild(int folder, const Listed& child)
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
        if (look.mount != root_.mount || look.identity.device != root_.identity.device)
            note(SafetyError::otherFileSystem);
        else if (::unlinkat(folder, child.name.c_str(), 0) != 0 && errno != ENOENT)
            note(lastError());
        return {};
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

    int base_;
    EntryLook root_;
    std::vector<Level> levels_;
    std::error_code first_;
};

// The folder and the name of a plain absolute path (no empty, "." or ".." component, no trailing "/"),
// split in place; the many targets of one folder skip the lexical normalisation that way.
bool splitPlainPath(std::string_view path, std::string_view& folder, std::string_view& name)
{
    if (path.size() < 2 || path.front() != '/' || path.back() == '/')
        return false;
    for (std::size_t start = 1; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    const std::size_t slash = path.rfind('/');
    folder = path.substr(0, slash == 0 ? 1 : slash);
    name = path.substr(slash + 1);
    return true;
}

ActOutcome failed(const std::error_code& error)
{
    ActOutcome outcome;
    outcome.error = error;
    outcome.vanished = isVanished(error);
    return outcome;
}

// Deletes name in the folder open at folder (on mount) for good, when it is still the expected object.
ActOutcome removeEntry(int folder, uint64_t mount, const std::string& name, const FileIdentity* expected)
{
    EntryLook look;
    if (const auto error = lookAt(folder, name, look))
        return failed(error);
    if (expected && !sameObject(look.identity, *expected))
        return failed(SafetyError::changedSinceScan);
    if (look.mount != mount)
        return failed(SafetyError::otherFileSystem);
    ActOutcome outcome;
    if (look.identity.type != EntryType::directory) {
        if (::unlinkat(folder, name.c_str(), 0) != 0)
            return failed(lastError()); // gone since the look: vanished
        return outcome;
    }
    outcome.error = TreeRemoval(folder).run(name, look);
    return outcome;
}

// Pool threads beside the calling one for a run of count entries of one folder. The removals of one
// folder overlap on another thread (a file's freeing happens outside the folder's lock), so a second
// thread empties a big Trash faster than one; each may hold a tree's kOpenFolderLimit folders open,
// which the descriptor limit must leave room for.
unsigned removalHelpers(std::size_t count)
{
    if (count < 2 * kRunChunk)
        return 0;
    rlimit limit{};
    const rlim_t descriptors = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur : 0;
    const rlim_t room = descriptors / (4 * kOpenFolderLimit);
    return unsigned(
        std::min<rlim_t>({rlim_t(kRemovalHelpers), room > 0 ? room - 1 : 0, rlim_t(count / kRunChunk - 1)}));
}

// A run's removals in chunks, taken by the calling thread and the folder work pool's threads alike; each
// outcome lands at its target's index, so the order of the run stays that of the targets.
class RemovalChunks final : public FolderWorkPool::Job
{
public:
    RemovalChunks(int folder, uint64_t mount, const Removal* removals, const std::vector<std::string>& names,
                  ActOutcome* outcomes)
        : folder_(folder), mount_(mount), removals_(removals), names_(names), outcomes_(outcomes)
    {
    }

    bool runOne(int) override
    {
        const std::size_t from = next_.fetch_add(kRunChunk);
        if (from >= names_.size())
            return false;
        const std::size_t to = std::min(from + kRunChunk, names_.size());
        for (std::size_t i = from; i < to; ++i)
            outcomes_[i] = removeEntry(folder_, mount_, names_[i], &removals_[i].expected);
        return true;
    }

private:
    int folder_;
    uint64_t mount_;
    const Removal* removals_;
    const std::vector<std::string>& names_;
    ActOutcome* outcomes_;
    std::atomic<std::size_t> next_{0};
};

} // namespace

TargetActs::TargetActs(std::filesystem::path trashFolder) : trashFolder_(std::move(trashFolder))
{
}

std::error_code TargetActs::openParent(std::string_view target, std::string& name)
{
    if (target.empty() || target.front() != '/')
        return {EINVAL, std::generic_category()};
    std::string_view folder;
    std::string_view plainName;
    std::string normalFolder;
    if (splitPlainPath(target, folder, plainName)) {
        name.assign(plainName);
    } else {
        const std::filesystem::path normal = std::filesystem::path(target).lexically_normal();
        std::filesystem::path parent = normal.parent_path();
        name = normal.filename().native();
        if (name.empty()) { // a trailing "/" names the entry itself
            name = parent.filename().native();
            parent = parent.parent_path();
        }
        normalFolder = parent.native();
        folder = normalFolder;
    }
    if (name.empty() || name == "." || name == "..")
        return {EINVAL, std::generic_category()};
    if (held_.isOpen() && folder == heldPath_)
        return {};
    held_.reset();
    if (const auto error = openFolderFromRoot(std::filesystem::path(folder), held_))
        return error;
    EntryLook look;
    if (const auto error = lookAt(held_.get(), "", look)) {
        held_.reset();
        return error;
    }
    heldPath_.assign(folder);
    heldMount_ = look.mount;
    return {};
}

ActOutcome TargetActs::moveToTrash(std::string_view target, const std::optional<FileIdentity>& expected)
{
    std::string name;
    if (const auto error = openParent(target, name))
        return failed(error);
    // The target is looked at before the Trash, so that one that is gone counts as gone whatever the
    // Trash is.
    FileIdentity object;
    if (const auto error = identityAt(held_.get(), name, object))
        return failed(error);
    if (expected) {
        if (!sameObject(object, *expected))
            return failed(SafetyError::changedSinceScan);
        object = *expected;
    }
    if (!trash_.isOpen()) {
        if (const auto error = openDestinationFolder(trashFolder_, 0700, trash_)) {
            // An act refused for the destination says nothing about the target, even a missing Trash.
            ActOutcome outcome;
            outcome.error = error;
            return outcome;
        }
    }
    return moveEntry(held_.get(), name, object, trash_.get(), trashNames(name));
}

ActOutcome TargetActs::removePermanently(std::string_view target, const std::optional<FileIdentity>& expected)
{
    std::string name;
    if (const auto error = openParent(target, name))
        return failed(error);
    return removeEntry(held_.get(), heldMount_, name, expected ? &*expected : nullptr);
}

std::vector<ActOutcome> TargetActs::removeAllPermanently(const std::vector<Removal>& removals)
{
    std::vector<ActOutcome> outcomes(removals.size());
    std::vector<std::string> names;
    for (std::size_t begin = 0; begin < removals.size();) {
        names.assign(1, std::string());
        if (const auto error = openParent(removals[begin].target, names.front())) {
            outcomes[begin++] = failed(error);
            continue;
        }
        // The targets that follow in the same folder make one run on its descriptor.
        std::size_t end = begin + 1;
        for (std::string_view folder, name; end < removals.size(); ++end) {
            if (!splitPlainPath(removals[end].target, folder, name) || folder != heldPath_)
                break;
            names.emplace_back(name);
        }
        removeRun(removals.data() + begin, names, outcomes.data() + begin);
        begin = end;
    }
    return outcomes;
}

void TargetActs::removeRun(const Removal* removals, const std::vector<std::string>& names,
                           ActOutcome* outcomes) const
{
    RemovalChunks chunks(held_.get(), heldMount_, removals, names, outcomes);
    FolderWorkPool& pool = FolderWorkPool::shared();
    pool.offer(chunks, int(removalHelpers(names.size()))); // none offered for a short run
    // The job is taken back even when a removal throws: the pool must not be left holding it.
    const struct Offered
    {
        FolderWorkPool& pool;
        FolderWorkPool::Job& job;
        ~Offered() { pool.withdraw(job); }
    } offered{pool, chunks};
    while (chunks.runOne(0)) {
    }
}

std::filesystem::path homeTrashFolder(const std::filesystem::path& home)
{
    return home / ".Trash";
}

std::error_code moveToTrash(const std::filesystem::path& target, const std::filesystem::path& trashFolder,
                            std::filesystem::path* movedTo, const std::optional<FileIdentity>& expected)
{
    const ActOutcome outcome = TargetActs(trashFolder).moveToTrash(target.native(), expected);
    if (!outcome.error && movedTo)
        *movedTo = trashFolder / outcome.movedAs;
    return outcome.error;
}

std::error_code removePermanently(const std::filesystem::path& target,
                                  const std::optional<FileIdentity>& expected)
{
    return TargetActs().removePermanently(target.native(), expected).error;
}

} // namespace platform
