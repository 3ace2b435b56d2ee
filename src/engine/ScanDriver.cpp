#include "engine/ScanDriver.h"

#include "engine/CleanerService.h"
#include "engine/Localization.h"
#include "engine/Measuring.h"
#include "engine/ModuleTable.h"
#include "engine/ProcessListing.h"
#include "engine/ScanRules.h"
#include "engine/Scanners.h"
#include "platform/Allocator.h"
#include "platform/Cancellation.h"
#include "platform/FileMoves.h"
#include "platform/Services.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

namespace CleanerService {

std::vector<CleanerModule> scanStages(CleanerModule module)
{
    if (module != CleanerModule::smartScan)
        return {module};
    return {CleanerModule::systemJunk,     CleanerModule::largeFiles,  CleanerModule::privacy,
            CleanerModule::appUninstaller, CleanerModule::performance, CleanerModule::memoryOptimization,
            CleanerModule::trash};
}

int64_t privacyCount(const std::vector<CleanupItem>& items)
{
    int64_t sum = 0;
    for (const auto& item : items) {
        // An item with no counted files still weighs 1: two privacy items with 0 and 12 files give
        // 13.
        if (item.module == CleanerModule::privacy)
            sum += std::max<int64_t>(item.files, 1);
    }
    return sum;
}

DiskSnapshot diskSnapshot(int64_t cleanableBytes)
{
    const auto capacity = platform::services().volumeCapacity(platform::services().homeDirectory());
    if (!capacity)
        return {{}, L::tr("无法读取磁盘容量")};
    // A missing figure counts as 0. Without a total, used is 0 as well and no segment is made.
    const int64_t total = capacity->total.value_or(0);
    const int64_t available = capacity->availableForImportantUsage.value_or(0);
    const int64_t used = std::max<int64_t>(total - available, 0);
    // The cleanable part cannot exceed what is used: with total 500, available 200 and 350
    // cleanable, used is 300, cleanable is cut to 300 and the other part is 0.
    const int64_t cleanable = std::min(cleanableBytes, used);
    const int64_t usedOther = std::max<int64_t>(used - cleanable, 0);

    const auto fraction = [total](int64_t bytes) {
        if (total < 1)
            return 0.0;
        // Every shown part stays visible in the bar, even when that makes the parts add up past 1.
        return std::max(double(bytes) / double(total), 0.015);
    };
    DiskSnapshot snapshot;
    const struct
    {
        const char* label;
        int64_t bytes;
        Tint color;
    } parts[] = {{"已使用", usedOther, Tint::cyan},
                 {"可清理", cleanable, Tint::green},
                 {"可用", available, Tint::gray}};
    for (const auto& part : parts) {
        const double share = fraction(part.bytes);
        // A part of 0 bytes still gets a share of 0.015, so this fails only when total is below 1.
        if (share > 0)
            snapshot.segments.push_back(
                {newIdentifier(), L::tr(part.label), formattedBytes(part.bytes), share, part.color});
    }
    snapshot.summary = L::tr("%@ / %@ 已使用", {formattedBytes(used), formattedBytes(total)});
    return snapshot;
}

namespace {

// A stage run on a thread of its own from the start of the scan, beside the stages before it, and
// taken when its turn comes. It is stopped with the scan, and when the scan leaves before taking it.
class StageAhead
{
public:
    explicit StageAhead(std::vector<CleanupItem> (*scan)())
    {
        auto promise = std::make_shared<std::promise<std::vector<CleanupItem>>>();
        result_ = promise->get_future();
        thread_ = platform::services().startThread([scan, promise](std::stop_token token) {
            const platform::CancellationScope scope(std::move(token));
            try {
                promise->set_value(scan());
            } catch (...) {
                promise->set_exception(std::current_exception());
            }
        });
        if (thread_)
            stopWithScan_.emplace(platform::currentStopToken(), Stop{&*thread_});
    }
    StageAhead(const StageAhead&) = delete;
    StageAhead& operator=(const StageAhead&) = delete;

    // False when no thread could be started: the stage then runs in its turn.
    bool started() const { return thread_.has_value(); }
    std::vector<CleanupItem> take()
    {
        std::vector<CleanupItem> items = result_.get();
        // What the stages before it freed in the threads' arenas would otherwise stay beside its items.
        platform::returnFreedMemory();
        return items;
    }

private:
    struct Stop
    {
        std::jthread* thread;
        void operator()() const { thread->request_stop(); }
    };

    std::future<std::vector<CleanupItem>> result_;
    std::optional<std::jthread> thread_; // stopped and joined when the scan leaves, before its result goes
    std::optional<std::stop_callback<Stop>> stopWithScan_;
};

} // namespace

ScanSnapshot scan(CleanerModule module, const std::function<void(const ScanProgressUpdate&)>& progress)
{
    // A clean cut short may have left entries under private names, which no scan would show.
    platform::restorePrivateNames();
    const auto stages = scanStages(module);
    // The Trash reads folders of its own and no processes: a big one is listed while the stages before
    // it walk the home, rather than after them.
    std::optional<StageAhead> trash;
    if (stages.size() > 1 && std::find(stages.begin(), stages.end(), CleanerModule::trash) != stages.end())
        trash.emplace(&trashItems);
    const auto report = [&progress](const char* text, double fraction) {
        if (progress)
            progress({L::tr(QString::fromUtf8(text)), std::min(fraction, 0.96)});
    };

    report("正在读取系统状态...", 0.01);
    // The memory figures and the privacy and applications stages see the same processes.
    const SharedProcessListing processes;
    ScanSnapshot snapshot{};
    snapshot.memorySnapshot = memorySnapshot();
    snapshot.memoryApps = memoryApps();
    snapshot.startupItems = startupItems();

    const double steps = double(stages.size() + 2);
    int done = 0;
    for (const CleanerModule stage : stages) {
        platform::throwIfCancelled();
        const ModuleRow& row = moduleRow(stage);
        report(row.stageStart, done / steps);
        auto items = stage == CleanerModule::trash && trash && trash->started() ? trash->take()
                     : row.scan ? row.scan(snapshot.memorySnapshot)
                                : std::vector<CleanupItem>();
        snapshot.cleanupItems.insert(snapshot.cleanupItems.end(), std::make_move_iterator(items.begin()),
                                     std::make_move_iterator(items.end()));
        ++done;
        report(row.stageDone, done / steps);
    }

    platform::throwIfCancelled();
    report("正在整理扫描结果...", done / steps);
    snapshot.fileCandidates = makeFileCandidates(snapshot.cleanupItems);
    auto disk = diskSnapshot(cleanableBytes(snapshot.cleanupItems));
    snapshot.storageSegments = std::move(disk.segments);
    snapshot.diskSummary = std::move(disk.summary);
    report("扫描结果已整理", (done + 1) / steps);

    platform::throwIfCancelled();
    report("正在检测权限状态...", (done + 1) / steps);
    const auto library = platform::services().homeDirectory() / "Library";
    snapshot.startupCount = int64_t(detail::visibleEntries(library / "LaunchAgents").size());
    snapshot.backgroundCount = int64_t(detail::visibleEntries(library / "Application Scripts").size());
    snapshot.privacyCount = privacyCount(snapshot.cleanupItems);
    snapshot.permissionHints = permissionHints();
    return snapshot;
}

} // namespace CleanerService
