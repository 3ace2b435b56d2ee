#include "platform/RemovalChunks.h"

#include "platform/TreeRemoval.h"
#include "platform/FolderWorkPool.h"

#include <algorithm>
#include <atomic>
#include <sys/resource.h>

namespace platform {
namespace {

// Entries a thread takes at a time from a run of one folder's removals, and the most threads that join
// the calling one on a run.
constexpr std::size_t kRunChunk = 64;
constexpr unsigned kRemovalHelpers = 1;

// Pool threads beside the calling one for a run of count entries of one folder. The removals of one
// folder overlap on another thread (a file's freeing happens outside the folder's lock), so a second
// thread empties a big Trash faster than one; each may hold a tree's folders open, which the descriptor
// limit must leave room for.
unsigned removalHelpers(std::size_t count)
{
    if (count < 2 * kRunChunk)
        return 0;
    rlimit limit{};
    const rlim_t descriptors = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur : 0;
    const rlim_t room = descriptors / (4 * TreeRemoval::openFolderLimit);
    return unsigned(
        std::min<rlim_t>({rlim_t(kRemovalHelpers), room > 0 ? room - 1 : 0, rlim_t(count / kRunChunk - 1)}));
}

// A run's removals in chunks, taken by the calling thread and the folder work pool's threads alike; each
// outcome lands at its target's index, so the order of the run stays that of the targets.
class RemovalChunks final : public FolderWorkPool::Job
{
public:
    RemovalChunks(int folder, const FileSystemPlace& place, const Removal* removals,
                  const std::vector<std::string>& names, ActOutcome* outcomes)
        : folder_(folder), place_(place), removals_(removals), names_(names), outcomes_(outcomes)
    {
    }

    bool runOne(int) override
    {
        const std::size_t from = next_.fetch_add(kRunChunk);
        if (from >= names_.size())
            return false;
        const std::size_t to = std::min(from + kRunChunk, names_.size());
        for (std::size_t i = from; i < to; ++i)
            outcomes_[i] = removeEntry(folder_, place_, names_[i], &removals_[i].expected);
        return true;
    }

private:
    int folder_;
    FileSystemPlace place_;
    const Removal* removals_;
    const std::vector<std::string>& names_;
    ActOutcome* outcomes_;
    std::atomic<std::size_t> next_{0};
};

} // namespace

void removeRun(int folder, const FileSystemPlace& place, const Removal* removals,
               const std::vector<std::string>& names, ActOutcome* outcomes)
{
    RemovalChunks chunks(folder, place, removals, names, outcomes);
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

} // namespace platform
