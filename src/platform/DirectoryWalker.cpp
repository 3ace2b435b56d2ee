#include "platform/DirectoryWalker.h"

#include "platform/Cancellation.h"
#include "platform/FolderDescriptor.h"
#include "platform/WalkPool.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <linux/openat2.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {
namespace {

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
    status.type = entryTypeOfMode(info.st_mode);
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
    const int fd = ::openat(parent, name, folderOpenFlags);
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

// One entry looked at with statx, so that its identity carries the birth time.
std::optional<EntryStatus> lookedAt(int folder, const std::string& name)
{
    EntryLook look;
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
    const std::string prefix = folder.has_filename() ? folder.native() + '/' : folder.native();
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (isDotOrDotDot(entry->d_name) || (!includeHidden && entry->d_name[0] == '.'))
            continue;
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
            if (::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) == 0)
                item.status = statusOf(info);
            entries.push_back(std::move(item));
        });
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

namespace {

// Opens the folder at `relative` below rootFd, refusing a link in any component. openat2 does it in
// one call; kernels without it get the same rule one component at a time.
int openBelow(int rootFd, const std::string& relative)
{
    static std::atomic<bool> withoutOpenat2{false};
    if (!withoutOpenat2.load(std::memory_order_relaxed)) {
        open_how how{};
        how.flags = folderOpenFlags;
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
        const int fd = int(::syscall(SYS_openat2, rootFd, relative.c_str(), &how, sizeof how));
        if (fd >= 0 || (errno != ENOSYS && errno != ENAMETOOLONG))
            return fd;
        // A path longer than one call takes is still reached, one component at a time.
        if (errno == ENOSYS)
            withoutOpenat2.store(true, std::memory_order_relaxed);
    }
    FolderDescriptor opened;
    if (openFolderBelow(rootFd, relative, opened))
        return -1;
    return opened.release();
}

// A root's own folder, kept open while folders below it wait in the queue: they are reopened from it.
struct RootFolder
{
    std::string prefix; // the root as given, trailing "/" removed
    int index;
    int fd = -1;
    ~RootFolder()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

struct QueuedFolder
{
    std::shared_ptr<RootFolder> root;
    std::string relative;        // below the root; empty for the root itself
    std::vector<uint32_t> order; // the folder's own order (the root index alone for a root)
};

// What one thread reuses from folder to folder, on its own cache line.
struct alignas(64) WorkerState
{
    std::string path;
    std::vector<uint32_t> order;
    std::vector<QueuedFolder> children;
    int64_t entries = 0; // entries met on this thread, for the cancellation poll
};

constexpr int64_t pollInterval = 100;

class Walk final : public WalkPool::Job
{
public:
    Walk(const WalkOptions& options, const std::function<WalkAction(const WalkEntry&)>& visit)
        : pool_(WalkPool::shared()), options_(options), visit_(visit), token_(currentStopToken()),
          workers_(size_t(pool_.threads() + 1))
    {
    }

    WalkResult run(const std::vector<std::filesystem::path>& roots)
    {
        for (size_t i = roots.size(); i-- > 0;) {
            if (roots[i].empty())
                continue;
            auto root = std::make_shared<RootFolder>();
            root->prefix = rootPrefix(roots[i]);
            root->index = int(i);
            pending_.push_back({std::move(root), {}, {uint32_t(i)}});
        }
        helpers_ = options_.threads == 0 ? pool_.threads() : std::min(options_.threads - 1, pool_.threads());
        pool_.offer(*this, helpers_);
        // Whatever way this leaves, no pool thread may still hold the walk afterwards.
        const struct Offered
        {
            Walk& walk;
            ~Offered()
            {
                walk.ended_.store(true);
                walk.pool_.withdraw(walk);
            }
        } offered{*this};

        std::unique_lock lock(mutex_);
        while (true) {
            if (!pending_.empty() && !ended_.load(std::memory_order_relaxed)) {
                QueuedFolder folder = take();
                lock.unlock();
                runFolder(std::move(folder), 0);
                lock.lock();
                continue;
            }
            if (inFlight_ == 0)
                break;
            changed_.wait(lock);
        }
        pending_.clear();
        lock.unlock();

        if (error_)
            std::rethrow_exception(error_);
        if (result_ == WalkResult::completed && !opened_.load())
            return WalkResult::notWalked;
        return result_;
    }

    bool runOne(int slot) override
    {
        std::unique_lock lock(mutex_);
        if (pending_.empty() || ended_.load(std::memory_order_relaxed))
            return false;
        QueuedFolder folder = take();
        lock.unlock();
        // Visitors on this thread see the walk's stop token as their own.
        CancellationScope scope(token_);
        runFolder(std::move(folder), slot);
        return true;
    }

private:
    QueuedFolder take()
    {
        QueuedFolder folder = std::move(pending_.back());
        pending_.pop_back();
        ++inFlight_;
        return folder;
    }

    void end(WalkResult why)
    {
        std::lock_guard lock(mutex_);
        if (!ended_.exchange(true))
            result_ = why;
    }

    void runFolder(QueuedFolder folder, int slot)
    {
        WorkerState& worker = workers_[size_t(slot)];
        worker.children.clear();
        // Between folders too, so that threads listing many near-empty folders stop as quickly; a
        // root's first hundred entries are visited whatever the token says.
        if (!folder.relative.empty() && token_.stop_requested())
            end(WalkResult::cancelled);
        else {
            try {
                list(folder, worker);
            } catch (...) {
                std::lock_guard lock(mutex_);
                if (!error_)
                    error_ = std::current_exception();
                ended_.store(true);
            }
        }
        bool queued = false;
        {
            std::lock_guard lock(mutex_);
            --inFlight_;
            if (!ended_.load(std::memory_order_relaxed)) {
                // Reversed, so the first child is taken next: the queue stays close to depth-first and
                // small.
                for (auto child = worker.children.rbegin(); child != worker.children.rend(); ++child)
                    pending_.push_back(std::move(*child));
                queued = !worker.children.empty();
            }
        }
        worker.children.clear();
        changed_.notify_all();
        if (queued && helpers_ > 0)
            pool_.wake();
    }

    void list(const QueuedFolder& folder, WorkerState& worker)
    {
        RootFolder& root = *folder.root;
        int fd = -1;
        if (folder.relative.empty()) {
            // Only this thread knows the root until its children are queued.
            root.fd = ::open(root.prefix.empty() ? "/" : root.prefix.c_str(), folderOpenFlags);
            if (root.fd < 0)
                return;
            opened_.store(true);
            fd = ::openat(root.fd, ".", folderOpenFlags);
        } else {
            fd = openBelow(root.fd, folder.relative);
        }
        if (fd < 0)
            return;
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            return;
        }
        const struct Closer
        {
            DIR* dir;
            ~Closer() { ::closedir(dir); }
        } closer{dir};

        std::string& path = worker.path;
        path = root.prefix;
        if (!folder.relative.empty()) {
            path.push_back('/');
            path.append(folder.relative);
        }
        const size_t base = path.size();
        worker.order.assign(folder.order.begin(), folder.order.end());
        worker.order.push_back(0);
        const int depth = int(folder.order.size());

        EntryStatus status;
        uint32_t position = 0;
        while (const dirent* entry = ::readdir(dir)) {
            const uint32_t place = position++;
            const char* name = entry->d_name;
            if (isDotOrDotDot(name) || (!options_.includeHidden && name[0] == '.'))
                continue;
            if (ended_.load(std::memory_order_relaxed))
                return;
            if (++worker.entries % pollInterval == 0 && token_.stop_requested()) {
                end(WalkResult::cancelled);
                return;
            }

            const size_t nameLength = std::strlen(name);
            path.resize(base);
            path.push_back('/');
            path.append(name, nameLength);

            std::optional<EntryType> type = typeOfDirent(entry->d_type);
            const EntryStatus* known = nullptr;
            if (!type || *type == EntryType::regular || options_.statEveryEntry) {
                struct stat info
                {
                };
                if (::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) == 0) {
                    status = statusOf(info);
                    known = &status;
                    type = status.type;
                }
            }

            worker.order.back() = place;
            const int slot = int(&worker - workers_.data());
            const WalkEntry walkEntry{std::string_view(path),
                                      std::string_view(path).substr(base + 1),
                                      depth,
                                      type.value_or(EntryType::other),
                                      known,
                                      root.index,
                                      slot,
                                      worker.order};
            const WalkAction action = visit_(walkEntry);
            if (action == WalkAction::stop) {
                end(WalkResult::stopped);
                return;
            }
            if (action == WalkAction::proceed && walkEntry.type == EntryType::directory) {
                std::string relative = folder.relative;
                if (!relative.empty())
                    relative.push_back('/');
                relative.append(name, nameLength);
                worker.children.push_back({folder.root, std::move(relative), worker.order});
            }
        }
    }

    WalkPool& pool_;
    const WalkOptions& options_;
    const std::function<WalkAction(const WalkEntry&)>& visit_;
    const std::stop_token token_;
    std::vector<WorkerState> workers_;
    int helpers_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_; // a folder finished: new pieces, or maybe the end
    std::vector<QueuedFolder> pending_;
    int inFlight_ = 0;
    std::atomic<bool> ended_{false};
    std::atomic<bool> opened_{false};
    WalkResult result_ = WalkResult::completed;
    std::exception_ptr error_;
};

} // namespace

WalkResult walkTrees(const std::vector<std::filesystem::path>& roots, const WalkOptions& options,
                     const std::function<WalkAction(const WalkEntry&)>& visit)
{
    Walk walk(options, visit);
    return walk.run(roots);
}

WalkResult walkTree(const std::filesystem::path& root, const WalkOptions& options,
                    const std::function<WalkAction(const WalkEntry&)>& visit)
{
    return walkTrees({root}, options, visit);
}

int walkWorkers()
{
    return WalkPool::shared().threads() + 1;
}

} // namespace platform
