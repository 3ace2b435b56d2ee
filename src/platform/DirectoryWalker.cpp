#include "platform/DirectoryWalker.h"

#include "platform/Cancellation.h"
#include "platform/FileSystemPlace.h"
#include "platform/FolderDescriptor.h"
#include "platform/FolderWorkPool.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <limits>
#include <linux/magic.h>
#include <linux/openat2.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>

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

// Removes trailing separators but keeps a lone "/" meaningful: children of "/" read "/name".
std::string rootPrefix(const std::filesystem::path& root)
{
    std::string prefix = root.native();
    while (!prefix.empty() && prefix.back() == '/')
        prefix.pop_back();
    return prefix;
}

// Set once openat2 is found missing (kernels before 5.6): every opening then takes the older calls.
std::atomic<bool> withoutOpenat2{false};

// Opens the folder at `relative` below rootFd, refusing a link in any component. openat2 does it in
// one call; kernels without it get the same rule one component at a time. Only folders whose parent's
// descriptor was given up to keep within the walk's budget are reached this way.
int openBelow(int rootFd, const std::string& relative)
{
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

// Which mounted file system an entry is on; one that cannot be looked at matches no real one.
struct FileSystem
{
    FileSystemPlace place{~uint64_t(0), std::nullopt};

    bool holds(const FileSystem& other) const { return sameFileSystem(place, other.place); }
};

constexpr unsigned examined =
    STATX_TYPE | STATX_MODE | STATX_INO | STATX_BLOCKS | STATX_MTIME | STATX_BTIME | STATX_MNT_ID;

FileSystem fileSystemOf(const struct statx& info)
{
    return {placeOf(info)};
}

// One statx of name in folder: the status, and the file system it is on.
bool examine(int folder, const char* name, EntryStatus& status, FileSystem& fileSystem)
{
    struct statx info
    {
    };
    if (::statx(folder, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, examined, &info) != 0)
        return false;
    status.type = entryTypeOfMode(info.stx_mode);
    status.allocatedBytes = int64_t(info.stx_blocks) * 512;
    status.modifiedSeconds = int64_t(info.stx_mtime.tv_sec);
    status.modifiedNanoseconds = int32_t(info.stx_mtime.tv_nsec);
    fileSystem = fileSystemOf(info);
    status.device = fileSystem.place.device;
    status.inode = uint64_t(info.stx_ino);
    status.birthNanoseconds = (info.stx_mask & STATX_BTIME)
                                  ? int64_t(info.stx_btime.tv_sec) * 1000000000 + info.stx_btime.tv_nsec
                                  : 0;
    return true;
}

FileSystem fileSystemOf(int fd)
{
    struct statx info
    {
    };
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &info) != 0)
        return {};
    return fileSystemOf(info);
}

// Opens the folder called name in parent, a folder on fileSystem, if it lies on fileSystem too; -1
// otherwise. Where mount ids are known, the same file system is the same mount, which a folder opened
// from its parent shares exactly when the opening crosses no mount point: openat2 refuses that crossing
// itself, which spares a statx of every folder. Whatever it refuses, or fails to open, takes the full
// look, so the outcome is the one the statx gives.
int openInside(int parent, const char* name, const FileSystem& fileSystem)
{
    if (fileSystem.place.mount && !withoutOpenat2.load(std::memory_order_relaxed)) {
        open_how how{};
        how.flags = folderOpenFlags;
        how.resolve = RESOLVE_NO_XDEV;
        const int fd = int(::syscall(SYS_openat2, parent, name, &how, sizeof how));
        if (fd >= 0)
            return fd;
        if (errno == ENOSYS)
            withoutOpenat2.store(true, std::memory_order_relaxed);
    }
    FolderDescriptor opened(::openat(parent, name, folderOpenFlags));
    if (!opened.isOpen() || !fileSystem.holds(fileSystemOf(opened.get())))
        return -1;
    return opened.release();
}

// Where a folder lies, as a link to its parent's: a folder handed to another thread carries one, so that
// handing it over costs the same at any depth. The thread that takes it rebuilds only the part of the
// path and order that differs from where it was (see WorkerState::moveTo).
struct FolderLink
{
    FolderLink(std::shared_ptr<const FolderLink> up, std::string name, uint32_t place, uint32_t level,
               size_t end)
        : up(std::move(up)), name(std::move(name)), place(place), level(level), end(end)
    {
    }
    FolderLink(const FolderLink&) = delete;
    FolderLink& operator=(const FolderLink&) = delete;

    // The last holder of a long chain frees it one link at a time: releases nested one per level would
    // take stack in proportion to the depth, more than the pool's further threads have.
    ~FolderLink()
    {
        std::shared_ptr<const FolderLink> next = std::move(up);
        while (next && next.use_count() == 1)
            next = std::move(next->up);
    }

    mutable std::shared_ptr<const FolderLink> up; // nothing for a root; changed only when released
    std::string name;                             // the component; a root's prefix for a root
    uint32_t place;                               // the folder's last place in the order; a root's index
    uint32_t level;                               // 0 for a root
    size_t end;                                   // the length of the folder's path
};

// A root's own folder, kept open while folders below it wait: the file system it is on bounds the
// walk, and a folder whose parent's descriptor was given up is reopened from it.
struct RootFolder
{
    std::string prefix; // the root as given, trailing "/" removed
    int index;
    FolderDescriptor fd;
    FileSystem fileSystem;
    bool listingEndMarked = false;
    std::shared_ptr<const FolderLink> link;
};

// A listed folder that other pieces still need: its waiting subfolders are opened from its descriptor
// and its batches are examined through it, so no folder is reached again from its root.
struct OpenFolder
{
    std::shared_ptr<RootFolder> root;
    std::shared_ptr<const FolderLink> link;
    FolderDescriptor fd; // not open when over the walk's budget: then reopened from the root
    std::atomic<int>* held = nullptr;
    std::atomic<int> batchesOut{0};
    ~OpenFolder()
    {
        if (fd.isOpen())
            held->fetch_sub(1, std::memory_order_relaxed);
    }
};

// Entries of one folder handed to another thread to examine and visit: the names, one after another
// with their terminating nulls, and where each starts.
struct Batch
{
    struct Named
    {
        uint32_t offset;
        uint32_t place;
        unsigned char type;
    };
    std::string names;
    std::vector<Named> entries;
};

// One piece of work: a root, a folder to list, or a batch of a folder's entries.
struct Piece
{
    std::shared_ptr<RootFolder> root;
    std::shared_ptr<OpenFolder> parent; // nothing for a root
    std::string name;                   // the folder to list in parent; empty for a root or a batch
    uint32_t place = 0;
    std::unique_ptr<Batch> batch;
};

// What one thread reuses from piece to piece, on its own cache line: the path and order of the folder
// it is in, and the link of the deepest level of it that has one. The levels below that one were
// entered in place and get links only when the folder is shared. The path and order of the folder's
// entries are written past its own while they are visited.
struct alignas(64) WorkerState
{
    std::string path;
    std::vector<uint32_t> order;
    size_t levels = 0; // of the current folder, the root's own counted
    size_t end = 0;    // the current folder's path length
    std::shared_ptr<const FolderLink> linked;
    Batch children;      // subfolders to enter, met in the current listing
    int64_t entries = 0; // entries met on this thread, for the cancellation poll
    int lookups = 0;     // entries looked up in the current listing or batch
    // Blocks this thread had read from the disk when last asked (-1 before the walk's first piece).
    long blocksSeen = -1;
    std::chrono::steady_clock::time_point sampledAt;
    int piecesUnsampled = 0;

    // Goes into the folder called name in the current one.
    void descend(std::string_view name, uint32_t place)
    {
        path.resize(end);
        if (levels > 0)
            path.push_back('/');
        path.append(name);
        order.resize(levels);
        order.push_back(place);
        ++levels;
        end = path.size();
    }

    // Goes to the linked folder from wherever the thread is: up to the nearest folder the two share,
    // then down along the link's chain. A handed-over folder mostly lies near the one the thread left,
    // so this costs the levels between them, not the depth.
    void moveTo(const std::shared_ptr<const FolderLink>& target)
    {
        std::vector<const FolderLink*> below;
        const FolderLink* to = target.get();
        const FolderLink* from = linked.get();
        while (to && from && to != from) {
            if (from->level >= to->level) {
                from = from->up.get();
            } else {
                below.push_back(to);
                to = to->up.get();
            }
        }
        if (to && to == from) {
            levels = to->level + 1;
            end = to->end;
            path.resize(end);
            order.resize(levels);
        } else {
            for (; to; to = to->up.get())
                below.push_back(to);
            levels = 0;
            end = 0;
            path.clear();
            order.clear();
        }
        for (auto next = below.rbegin(); next != below.rend(); ++next)
            descend((*next)->name, (*next)->place);
        linked = target;
    }

    // The current folder's link, made with those of the levels above it entered in place. Their names
    // are found between the separators: a root, which may hold separators, always has its link.
    const std::shared_ptr<const FolderLink>& currentLink()
    {
        const size_t first = linked ? linked->level + 1 : 0;
        if (first == levels)
            return linked;
        std::vector<size_t> ends(levels - first);
        size_t at = end;
        for (size_t level = levels; level-- > first;) {
            ends[level - first] = at;
            at = level == 0 ? 0 : path.rfind('/', at - 1);
        }
        for (size_t level = first; level < levels; ++level) {
            const size_t folderEnd = ends[level - first];
            const size_t start = level == 0 ? 0 : path.rfind('/', folderEnd - 1) + 1;
            linked = std::make_shared<const FolderLink>(linked, path.substr(start, folderEnd - start),
                                                        order[level], uint32_t(level), folderEnd);
        }
        return linked;
    }
};

constexpr int64_t pollInterval = 100;
// A folder is listed by one thread; past the first this many entries the rest go out in batches of the
// same size, so that one big folder's examining is spread over the pool.
constexpr size_t batchEntries = 2048;
// 512-byte blocks read from the disk that tell a walk it meets a cold cache: 128 KiB.
constexpr long coldBlocks = 256;
// The disk reads are asked for after this many pieces of a thread, or once this much time went by.
constexpr int piecesPerSample = 64;
constexpr auto sampleAfter = std::chrono::milliseconds(2);
// Batches of one folder out at a time while it is still being read (all go out once it is read).
constexpr int batchesWhileListing = 1;

// Once a walk meets a cold cache, its threads look up entries (statx) only with room in the pool's
// coldLookups(). Looking up an entry the kernel has not cached makes a new one in its caches, under
// locks that every such lookup takes, whatever the folder: with more threads doing it together than
// that room, they spend their time spinning on those locks (measured on ext4 with fifteen cores,
// folders of 200 files: past eight threads the walk got no faster, and with thirty its system time
// was two to four times that of eight). Reading and opening folders, where a cold walk waits for the
// disk, takes no room, so as many calls as before wait there.
//
// The first few lookups of each listing take none: a folder of a few entries is looked up sooner than
// its thread would get room when it has to wait (measured: a cold lookup about 8 us, a wait about
// 150 us), and its thread spends most of its time reading the folder, not spinning.
constexpr int lookupsWithoutRoom = 16;

// The gate this thread holds room in, if any. Per thread, not per walk, so that a walk started from a
// visitor goes on with the room its thread holds.
thread_local LookupGate* holdingRoom = nullptr;

void takeRoom(LookupGate& gate)
{
    if (!holdingRoom) {
        gate.enter();
        holdingRoom = &gate;
    }
}

void giveRoomBack()
{
    if (holdingRoom)
        std::exchange(holdingRoom, nullptr)->leave();
}

// Gives the room back when a listing or batch ends, however it ends.
struct RoomGivenBack
{
    RoomGivenBack() = default;
    RoomGivenBack(const RoomGivenBack&) = delete;
    RoomGivenBack& operator=(const RoomGivenBack&) = delete;
    ~RoomGivenBack() { giveRoomBack(); }
};

// Folders held open for waiting pieces, per walk: an eighth of the descriptor limit, which leaves the
// rest to the program, and never so many that the kernel's per-process table gets in the way.
int descriptorBudget()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 1024;
    return int(std::clamp<rlim_t>(limit.rlim_cur / 8, 4, 1024));
}

// ext4 gives the last entry of a listing's final read the end-of-directory position, the largest there
// is, which no entry's own position reaches (its hashes leave that value out); the read after it returns
// nothing. A walk stays on its root's file system, so the root's type holds for every folder it lists.
bool marksListingEnd(int fd)
{
    struct statfs info
    {
    };
    return ::fstatfs(fd, &info) == 0 && info.f_type == EXT4_SUPER_MAGIC;
}

// Reads a folder's entries straight from the kernel, a large buffer at a time: a folder of many
// thousands of names takes a few calls, not one per 32 KB as readdir's, and where the end is marked
// (see marksListingEnd) a small folder takes one, not two. The buffer is the thread's own, kept from
// walk to walk.
class Entries
{
public:
    Entries(int fd, bool endMarked) : fd_(fd), endMarked_(endMarked)
    {
        if (!buffer)
            buffer = std::make_unique_for_overwrite<char[]>(bufferSize);
    }

    // Whether the next entry needs another read from the folder.
    bool needsRead() const { return at_ >= end_ && !ended_; }

    const dirent64* next()
    {
        if (at_ >= end_) {
            if (ended_)
                return nullptr;
            const ssize_t read = ::getdents64(fd_, buffer.get(), bufferSize);
            if (read <= 0)
                return nullptr;
            at_ = 0;
            end_ = size_t(read);
        }
        const auto* entry = reinterpret_cast<const dirent64*>(buffer.get() + at_);
        at_ += entry->d_reclen;
        if (at_ >= end_ && endMarked_ && entry->d_off == std::numeric_limits<decltype(entry->d_off)>::max())
            ended_ = true;
        return entry;
    }

private:
    static constexpr size_t bufferSize = 64 * 1024;
    static thread_local std::unique_ptr<char[]> buffer;
    int fd_;
    bool endMarked_;
    bool ended_ = false;
    size_t at_ = 0;
    size_t end_ = 0;
};

thread_local std::unique_ptr<char[]> Entries::buffer;

class Walk final : public FolderWorkPool::Job
{
public:
    Walk(const WalkOptions& options, const std::function<WalkAction(const WalkEntry&)>& visit)
        : pool_(FolderWorkPool::shared()), options_(options), visit_(visit), token_(currentStopToken()),
          workers_(size_t(pool_.threads() + 1)), budget_(descriptorBudget())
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
            root->link = std::make_shared<const FolderLink>(nullptr, root->prefix, uint32_t(i), 0,
                                                            root->prefix.size());
            Piece piece;
            piece.root = std::move(root);
            pending_.push_back(std::move(piece));
        }
        helpers_ =
            options_.threads == 0 ? pool_.coreThreads() : std::min(options_.threads - 1, pool_.coreThreads());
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
                Piece piece = take();
                lock.unlock();
                runPiece(std::move(piece), 0);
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
        Piece piece = take();
        lock.unlock();
        // Visitors on this thread see the walk's stop token as their own.
        CancellationScope scope(token_);
        runPiece(std::move(piece), slot);
        return true;
    }

private:
    Piece take()
    {
        Piece piece = std::move(pending_.back());
        pending_.pop_back();
        pendingCount_.store(pending_.size(), std::memory_order_relaxed);
        ++inFlight_;
        // A thread that finds more waiting brings in another: helpers join one by one as the work grows.
        if (!pending_.empty() && helpers_ > 0)
            pool_.wake(1);
        return piece;
    }

    void end(WalkResult why)
    {
        std::lock_guard lock(mutex_);
        if (!ended_.exchange(true))
            result_ = why;
    }

    // 512-byte blocks read from the disk by this thread so far; -1 where the kernel does not say.
    static long blocksRead()
    {
        rusage usage{};
        return ::getrusage(RUSAGE_THREAD, &usage) == 0 ? usage.ru_inblock : -1;
    }

    void runPiece(Piece piece, int slot)
    {
        WorkerState& worker = workers_[size_t(slot)];
        const bool watch = mayWiden_ && !widened_.load(std::memory_order_relaxed);
        if (watch && worker.blocksSeen < 0) {
            worker.blocksSeen = blocksRead();
            worker.sampledAt = std::chrono::steady_clock::now();
        }
        try {
            if (piece.batch)
                runBatch(piece, worker);
            else
                runFolder(piece, worker);
        } catch (...) {
            std::lock_guard lock(mutex_);
            if (!error_)
                error_ = std::current_exception();
            ended_.store(true);
        }
        worker.children.names.clear();
        worker.children.entries.clear();
        piece = {};
        // Pieces that had to wait for the disk: the cache is cold, and the walk takes the further
        // threads of the pool, so that more calls wait at the disk at once. A stray block or two read
        // in a warm walk does not count. The reads are asked for once per run of pieces, or sooner when
        // the run took long (what waiting for the disk makes it), so a warm walk hardly pays for it.
        if (watch && worker.blocksSeen >= 0) {
            const auto now = std::chrono::steady_clock::now();
            if (++worker.piecesUnsampled >= piecesPerSample || now - worker.sampledAt >= sampleAfter) {
                const long total = blocksRead();
                const long read = total - worker.blocksSeen;
                worker.blocksSeen = total;
                worker.sampledAt = now;
                worker.piecesUnsampled = 0;
                if (read > 0 && blocksRead_.fetch_add(read, std::memory_order_relaxed) + read >= coldBlocks &&
                    !widened_.exchange(true))
                    pool_.widen(*this);
            }
        }
        {
            std::lock_guard lock(mutex_);
            --inFlight_;
        }
        changed_.notify_all();
    }

    // Queues pieces, the first to be taken next: the queue stays close to depth-first and small.
    // Batches wake a helper each. Of a folder's subfolders, the queuing thread comes back for one
    // itself soon (it goes on into the first): waking a helper for that one only makes the two race
    // for it, and a tree deep and narrow then pays a handover at every level.
    void queue(std::vector<Piece>& pieces, bool batches)
    {
        if (pieces.empty())
            return;
        size_t waiting = 0;
        {
            std::lock_guard lock(mutex_);
            if (ended_.load(std::memory_order_relaxed))
                return;
            for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece)
                pending_.push_back(std::move(*piece));
            waiting = pending_.size();
            pendingCount_.store(waiting, std::memory_order_relaxed);
        }
        const size_t added = pieces.size();
        pieces.clear();
        const size_t wanted = batches ? added : std::min(added, waiting - 1);
        if (wanted == 0)
            return;
        changed_.notify_all(); // the walk's own thread too, when it waits
        if (helpers_ > 0)
            pool_.wake(wanted);
    }

    // Queues a folder's waiting batches, oldest first. While the folder is still being read, one is out
    // at a time: more threads examining names in a folder that is being read slow the reading down more
    // than they gain (measured on ext4: a 200,000-name folder read in 0.1 s alone, 0.3 s beside them).
    void handOut(OpenFolder& folder, std::vector<Piece>& waiting, bool all)
    {
        size_t count = 0;
        while (count < waiting.size() && (all || folder.batchesOut.load() < batchesWhileListing)) {
            folder.batchesOut.fetch_add(1);
            ++count;
        }
        if (count == 0)
            return;
        std::vector<Piece> out(std::make_move_iterator(waiting.begin()),
                               std::make_move_iterator(waiting.begin() + std::ptrdiff_t(count)));
        waiting.erase(waiting.begin(), waiting.begin() + std::ptrdiff_t(count));
        queue(out, true);
    }

    // The folders met in a listing, each to be opened from parent.
    void queueChildren(const std::shared_ptr<OpenFolder>& parent, const Batch& children, size_t from)
    {
        std::vector<Piece> pieces;
        pieces.reserve(children.entries.size() - from);
        for (size_t i = from; i < children.entries.size(); ++i) {
            Piece piece;
            piece.root = parent->root;
            piece.parent = parent;
            piece.name = children.names.c_str() + children.entries[i].offset;
            piece.place = children.entries[i].place;
            pieces.push_back(std::move(piece));
        }
        queue(pieces, false);
    }

    // Shares the folder being listed with other pieces. Past the budget the descriptor stays with the
    // listing alone, and the folder's waiting subfolders are reopened from the root.
    std::shared_ptr<OpenFolder> share(const std::shared_ptr<RootFolder>& owner, FolderDescriptor& fd,
                                      WorkerState& worker, bool needsDescriptor)
    {
        auto shared = std::make_shared<OpenFolder>();
        shared->root = owner;
        shared->link = worker.currentLink();
        shared->held = &held_;
        if (needsDescriptor || held_.load(std::memory_order_relaxed) < budget_) {
            held_.fetch_add(1, std::memory_order_relaxed);
            shared->fd = std::move(fd);
        }
        return shared;
    }

    // The subfolder name of parent, on the root's file system alone.
    int openChild(const OpenFolder& parent, const char* name)
    {
        const FileSystem& fileSystem = parent.root->fileSystem;
        if (parent.fd.isOpen())
            return openInside(parent.fd.get(), name, fileSystem);
        std::vector<const std::string*> names;
        for (const FolderLink* at = parent.link.get(); at && at->level > 0; at = at->up.get())
            names.push_back(&at->name);
        std::string relative;
        for (auto component = names.rbegin(); component != names.rend(); ++component)
            relative.append(**component).push_back('/');
        relative += name;
        FolderDescriptor opened(openBelow(parent.root->fd.get(), relative));
        if (!opened.isOpen() || !fileSystem.holds(fileSystemOf(opened.get())))
            return -1;
        return opened.release();
    }

    void runFolder(Piece& piece, WorkerState& worker)
    {
        RootFolder& root = *piece.root;
        FolderDescriptor fd;
        if (!piece.parent) {
            // Only this thread knows the root until its children are queued.
            root.fd.reset(::open(root.prefix.empty() ? "/" : root.prefix.c_str(), folderOpenFlags));
            if (!root.fd.isOpen())
                return;
            root.fileSystem = fileSystemOf(root.fd.get());
            root.listingEndMarked = marksListingEnd(root.fd.get());
            opened_.store(true);
            fd.reset(::openat(root.fd.get(), ".", folderOpenFlags));
            worker.moveTo(root.link);
        } else {
            // Between folders too, so that threads listing many near-empty folders stop as quickly; a
            // root's first hundred entries are visited whatever the token says.
            if (token_.stop_requested()) {
                end(WalkResult::cancelled);
                return;
            }
            fd.reset(openChild(*piece.parent, piece.name.c_str()));
            worker.moveTo(piece.parent->link);
            worker.descend(piece.name, piece.place);
            piece.parent.reset(); // its descriptor is no longer needed here
        }
        // One thread goes on into the first subfolder of each folder it lists, straight from the open
        // parent: a chain of folders costs one open per level however deep it goes, and the path and
        // order grow in place.
        while (fd.isOpen()) {
            std::shared_ptr<OpenFolder> shared;
            worker.children.names.clear();
            worker.children.entries.clear();
            if (!list(piece.root, fd, shared, worker))
                return;
            const Batch& children = worker.children;
            if (children.entries.empty())
                return;
            if (children.entries.size() > 1) {
                if (!shared)
                    shared = share(piece.root, fd, worker, false);
                queueChildren(shared, children, 1);
            }
            const char* name = children.names.c_str() + children.entries.front().offset;
            const uint32_t place = children.entries.front().place;
            const int parentFd = fd.isOpen() ? fd.get() : shared->fd.get();
            FolderDescriptor next(parentFd >= 0 ? openInside(parentFd, name, root.fileSystem)
                                                : openChild(*shared, name));
            fd = std::move(next);
            shared.reset();
            if (!fd.isOpen())
                return;
            if (token_.stop_requested()) {
                end(WalkResult::cancelled);
                return;
            }
            worker.descend(name, place);
        }
    }

    // A full batch waits for handing out, with the folder it lies in shared from then on.
    void keepBatch(const std::shared_ptr<RootFolder>& root, FolderDescriptor& fd,
                   std::shared_ptr<OpenFolder>& shared, WorkerState& worker, std::unique_ptr<Batch>& batch,
                   std::vector<Piece>& batches)
    {
        if (!shared)
            shared = share(root, fd, worker, true);
        Piece& piece = batches.emplace_back();
        piece.root = root;
        piece.parent = shared;
        piece.batch = std::move(batch);
    }

    // Lists the open folder whose path and order the worker holds, visiting its entries and keeping the
    // subfolders to enter in worker.children. Past the first batchEntries entries, and with other
    // threads to help, the rest go out in batches (the folder then shared). False when the walk ended.
    bool list(const std::shared_ptr<RootFolder>& root, FolderDescriptor& fd,
              std::shared_ptr<OpenFolder>& shared, WorkerState& worker)
    {
        const size_t base = worker.path.size();
        const size_t depth = worker.order.size();
        worker.order.push_back(0);
        Entries entries(fd.get(), root->listingEndMarked);
        std::unique_ptr<Batch> batch;
        std::vector<Piece> batches;
        uint32_t position = 0;
        size_t listed = 0;
        const int folder = fd.get();
        worker.lookups = 0;
        const RoomGivenBack roomGivenBack;
        while (true) {
            // Reading the folder may wait for the disk: it takes no room meanwhile.
            if (entries.needsRead())
                giveRoomBack();
            const dirent64* entry = entries.next();
            if (!entry)
                break;
            const uint32_t place = position++;
            const char* name = entry->d_name;
            if (isDotOrDotDot(name) || (!options_.includeHidden && name[0] == '.'))
                continue;
            if (helpers_ > 0 && ++listed > batchEntries) {
                if (!batch) {
                    batch = std::make_unique<Batch>();
                    batch->entries.reserve(batchEntries);
                }
                batch->entries.push_back({uint32_t(batch->names.size()), place, entry->d_type});
                batch->names.append(name, std::strlen(name) + 1);
                if (batch->entries.size() == batchEntries) {
                    if (ended_.load(std::memory_order_relaxed))
                        return false;
                    keepBatch(root, fd, shared, worker, batch, batches);
                    handOut(*shared, batches, false);
                }
                continue;
            }
            if (!visitEntry(folder, name, entry->d_type, place, base, depth, *root, worker))
                return false;
        }
        if (batch)
            keepBatch(root, fd, shared, worker, batch, batches);
        if (shared)
            handOut(*shared, batches, true);
        return !ended_.load(std::memory_order_relaxed);
    }

    void runBatch(Piece& piece, WorkerState& worker)
    {
        const OpenFolder& folder = *piece.parent;
        worker.moveTo(folder.link);
        const size_t base = worker.path.size();
        const size_t depth = worker.order.size();
        worker.order.push_back(0);
        // A descriptor of its own: threads that share one open file all write its reference count with
        // every call through it, and that one cache line then bounds the whole folder's examining.
        const FolderDescriptor own(::openat(folder.fd.get(), ".", folderOpenFlags));
        const int fd = own.isOpen() ? own.get() : folder.fd.get();
        worker.lookups = lookupsWithoutRoom; // thousands of lookups: room from the first
        const RoomGivenBack roomGivenBack;
        for (const Batch::Named& named : piece.batch->entries) {
            if (!visitEntry(fd, piece.batch->names.c_str() + named.offset, named.type, named.place, base,
                            depth, *piece.root, worker))
                return;
        }
        piece.parent->batchesOut.fetch_sub(1);
        if (!worker.children.entries.empty())
            queueChildren(piece.parent, worker.children, 0);
    }

    // Examines and visits one entry of the folder whose path (base characters) and order (depth places)
    // the worker holds; a subfolder to enter goes into worker.children. False when the walk ended.
    bool visitEntry(int folder, const char* name, unsigned char direntType, uint32_t place, size_t base,
                    size_t depth, const RootFolder& root, WorkerState& worker)
    {
        if (ended_.load(std::memory_order_relaxed))
            return false;
        if (++worker.entries % pollInterval == 0) {
            if (token_.stop_requested()) {
                end(WalkResult::cancelled);
                return false;
            }
            // Busy for a while with pieces waiting: one more thread for them.
            if (helpers_ > 0 && pendingCount_.load(std::memory_order_relaxed) > 0)
                pool_.wake(1);
        }
        const size_t nameLength = std::strlen(name);
        std::string& path = worker.path;
        path.resize(base);
        path.push_back('/');
        path.append(name, nameLength);

        std::optional<EntryType> type = typeOfDirent(direntType);
        const EntryStatus* known = nullptr;
        EntryStatus status;
        FileSystem fileSystem;
        if (!type || *type == EntryType::regular || options_.statEveryEntry) {
            if (++worker.lookups > lookupsWithoutRoom && widened_.load(std::memory_order_relaxed))
                takeRoom(pool_.coldLookups());
            if (examine(folder, name, status, fileSystem)) {
                // A file of another file system (a mount on one file) is not this walk's; a folder is
                // looked at when it is opened.
                if (status.type != EntryType::directory && !root.fileSystem.holds(fileSystem))
                    return true;
                known = &status;
                type = status.type;
            }
        }

        worker.order.back() = place;
        const WalkEntry walkEntry{std::string_view(path),
                                  std::string_view(path).substr(base + 1),
                                  int(depth),
                                  type.value_or(EntryType::other),
                                  known,
                                  root.index,
                                  int(&worker - workers_.data()),
                                  worker.order};
        const WalkAction action = visit_(walkEntry);
        if (action == WalkAction::stop) {
            end(WalkResult::stopped);
            return false;
        }
        if (action == WalkAction::proceed && walkEntry.type == EntryType::directory) {
            worker.children.entries.push_back({uint32_t(worker.children.names.size()), place, 0});
            worker.children.names.append(name, nameLength + 1);
        }
        return true;
    }

    FolderWorkPool& pool_;
    const WalkOptions& options_;
    const std::function<WalkAction(const WalkEntry&)>& visit_;
    const std::stop_token token_;
    std::vector<WorkerState> workers_;
    int helpers_ = 0;
    const bool mayWiden_ = options_.threads == 0;
    std::atomic<bool> widened_{false};
    std::atomic<long> blocksRead_{0}; // 512-byte blocks the walk's pieces read from the disk
    const int budget_;
    std::atomic<int> held_{0};

    std::mutex mutex_;
    std::condition_variable changed_; // a piece finished or was queued: new pieces, or maybe the end
    std::vector<Piece> pending_;
    std::atomic<size_t> pendingCount_{0}; // pending_.size(), for the poll that does not lock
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
    return FolderWorkPool::shared().threads() + 1;
}

} // namespace platform
