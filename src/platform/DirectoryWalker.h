#pragma once

#include "platform/DirectoryListing.h"
#include "platform/FileIdentity.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The one way this system walks directory trees (single entries and listings: platform/DirectoryListing.h).
//
// Rules every caller can rely on:
// - Nothing is ever followed through a symbolic link: entries are examined with lstat semantics
//   (fstatat with AT_SYMLINK_NOFOLLOW), folders are opened with O_NOFOLLOW | O_DIRECTORY, and the
//   root of a walk that is itself a link is not walked.
// - Sizes are allocated sizes (st_blocks * 512), never file lengths.
// - A folder that cannot be opened or read is passed over; the walk goes on with the rest.
// - Entries of one folder arrive in the order the file system lists them (no sorting).
// - Paths are OS bytes; nothing here goes through QString.
namespace platform {

// One entry met by a walk. The views point into the walker's own buffers and are valid only during
// the visitor call; copy what must outlive it.
struct WalkEntry
{
    std::string_view path; // the root as given (trailing "/" removed) followed by "/name" per level
    std::string_view name; // last component
    int depth;             // 1 for the root's own children
    EntryType type;
    // Read (statx, birth time included) for regular files and every entry with
    // WalkOptions::statEveryEntry; null when the entry could not be examined, in which case type is what
    // the directory listing said.
    const EntryStatus* status;
    int root;   // index of the root this entry lies below (0 for walkTree)
    int worker; // which of walkWorkers() threads runs this visit, for sums kept per thread
    // The entry's place in the depth-first order of a sequential walk: the root's index, then the
    // entry's position in each listing from the root down. Comparing two orders lexicographically
    // tells which entry a sequential walk meets first, however the threads met them.
    std::span<const uint32_t> order;
};

enum class WalkAction {
    proceed,         // go on; a folder is entered
    skipDescendants, // go on, but do not enter this folder
    stop             // end the walk now
};

struct WalkOptions
{
    // Names beginning with "." are neither reported nor entered unless this is set.
    bool includeHidden = false;
    // Folders and other non-regular entries are normally typed from the listing alone (no fstatat):
    // set this when the visitor needs their status too.
    bool statEveryEntry = false;
    // Threads working on the walk, the calling one included: 1 walks on the calling thread alone and
    // visits one entry at a time; 0 takes every thread of the process's folder work pool (one per core, and
    // more while the walk waits for the disk), and the visitor is then called concurrently (use
    // WalkEntry::worker to keep per-thread state).
    int threads = 1;
};

enum class WalkResult {
    completed,
    stopped,   // the visitor said stop
    cancelled, // the calling thread's stop token was set (see platform/Cancellation.h)
    notWalked  // no root is a folder that can be opened
};

// Walks everything below each root (the roots themselves are not reported). Folders are the pieces of
// work: a thread lists one folder, visits its entries in listing order, and queues the folders to
// enter, so the visits of one folder come together and children follow their parent folder. A folder
// of more than a few thousand entries is read by one thread and its entries examined and visited in
// batches on the others. Orders (WalkEntry::order) give back the sequential depth-first order where it
// matters.
//
// - No recursion, and no folder is reached again from its root: each is opened from its parent's
//   descriptor with O_NOFOLLOW, so a folder swapped for a link after its listing is not entered, and
//   opening one costs the same at any depth. The thread that listed a folder goes on into its first
//   subfolder; the others wait holding their parent's descriptor, within a budget per walk (an eighth
//   of the descriptor limit) past which they are reopened from the root with every link refused.
//   Open descriptors do not grow with the depth; memory grows with the folders waiting, not with files.
// - A walk stays on the file system of its root (like du -x): a folder mounted below it, or a file
//   mounted over one, is neither entered nor reported as a file (a mounted folder is reported as a
//   folder and not entered).
// - Once a walk on every thread meets a cold cache, at most eight threads (and at most the cores), over
//   all such walks of the process, look up the entries of folders of more than a few at once: more
//   would only spin on the kernel's locks. The other threads read and open folders meanwhile, where a
//   cold walk waits for the disk.
// - Each thread polls the calling thread's stop token before every hundredth entry it meets and
//   before each folder below a root; a set token ends the walk on every thread, and what was visited
//   stays visited (partial sums).
// - An exception thrown by the visitor ends the walk on every thread and is rethrown here once every
//   thread has left the walk; every folder it opened is closed. Worker threads run the visitor with
//   the caller's stop token installed, so platform::throwIfCancelled() works inside it.
WalkResult walkTrees(const std::vector<std::filesystem::path>& roots, const WalkOptions& options,
                     const std::function<WalkAction(const WalkEntry&)>& visit);

WalkResult walkTree(const std::filesystem::path& root, const WalkOptions& options,
                    const std::function<WalkAction(const WalkEntry&)>& visit);

// The number of distinct WalkEntry::worker values a walk can report (0 to walkWorkers() - 1).
int walkWorkers();

// Findings of a walk kept per worker thread and handed back in the sequential walk's order, so that a
// list built by concurrent visitors equals the one a single thread would build.
template <class T> class WalkFindings
{
public:
    WalkFindings() : perWorker_(size_t(walkWorkers())) {}

    // Called from the visitor, on the entry's own worker.
    void add(const WalkEntry& entry, T value)
    {
        perWorker_[size_t(entry.worker)].push_back(
            {std::vector<uint32_t>(entry.order.begin(), entry.order.end()), std::move(value)});
    }

    std::vector<T> inWalkOrder()
    {
        std::vector<Finding> all;
        for (auto& findings : perWorker_)
            std::move(findings.begin(), findings.end(), std::back_inserter(all));
        perWorker_.assign(perWorker_.size(), {});
        std::sort(all.begin(), all.end(),
                  [](const Finding& a, const Finding& b) { return a.order < b.order; });
        std::vector<T> values;
        values.reserve(all.size());
        for (auto& finding : all)
            values.push_back(std::move(finding.value));
        return values;
    }

private:
    struct Finding
    {
        std::vector<uint32_t> order;
        T value;
    };
    std::vector<std::vector<Finding>> perWorker_;
};

} // namespace platform
