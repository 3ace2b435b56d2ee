#include "engine/Cleaner.h"

#include "engine/CleanerService.h"
#include "engine/CommandRunner.h"
#include "engine/DiskFigures.h"
#include "engine/FailureText.h"
#include "engine/Localization.h"
#include "engine/ScanRules.h"
#include "engine/Scanners.h"
#include "platform/DirectoryWalker.h"
#include "platform/MemoryRelease.h"
#include "platform/RealPaths.h"
#include "platform/SafetyError.h"
#include "platform/Services.h"
#include "platform/Trash.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <thread>

namespace CleanerService {
namespace {

// Permanent removal only for what already lies in a trash folder; everything else goes to the Trash.
bool liesInTrash(const CompactPath& url)
{
    // Most paths are standardized already and are tested in place.
    if (detail::isStandardized(url.native()))
        return detail::liesInTrash(url.native());
    return detail::liesInTrash(detail::standardizedPath(url.path()));
}

struct Tally
{
    int64_t removed = 0;
    int64_t failed = 0;
    int64_t freedBytes = 0;
    std::vector<QString> failures;
    const FailureListener* listener = nullptr;

    // The report's text, and what the listener hears: the target and the reason alone.
    void fail(const QString& text, const std::filesystem::path& target = {}, const QString& reason = {})
    {
        ++failed;
        if (failures.size() < 5)
            failures.push_back(text);
        if (listener && *listener)
            (*listener)(target, reason.isEmpty() ? text : reason);
    }
};

QString displayName(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

// The failure's text, and where an entry went that a move put back under a new name.
QString outcomeText(const platform::ActOutcome& outcome)
{
    if (outcome.putBackAs.empty())
        return failureText(outcome.error);
    if (outcome.error == platform::SafetyError::changedSinceScan)
        return L::tr(QStringLiteral("自扫描后已更改，在其位置上找到的项目已放回原文件夹，名为“%@”"),
                     {displayName(outcome.putBackAs)});
    return L::tr(QStringLiteral("%@；项目已放回原文件夹，名为“%@”"),
                 {failureText(outcome.error), displayName(outcome.putBackAs)});
}

// A target acted on counts as removed, or failed with its text; one that was gone counts nowhere.
void countOutcome(const CleanupTarget& target, const platform::ActOutcome& outcome, Tally& tally)
{
    if (!outcome.error) {
        ++tally.removed;
        tally.freedBytes += target.bytes;
        return;
    }
    // Only a target whose own lookup found nothing was cleaned by someone else; any other error, also
    // one met inside a folder being removed, leaves something in place.
    if (outcome.vanished)
        return;
    const auto name = target.url.has_filename() ? target.url.filename() : target.url.parent_path().filename();
    const QString reason = outcomeText(outcome);
    tally.fail(displayName(name.native()) + QStringLiteral(": ") + reason, target.url.path(), reason);
}

// A target without a recorded identity matches nothing that exists (no file has inode 0): it is skipped
// when gone and refused otherwise.
platform::FileIdentity seenIdentity(const CleanupTarget& target)
{
    return target.identity.value_or(platform::FileIdentity{});
}

void removeTarget(const CleanupTarget& target, platform::TargetActs& acts, Tally& tally)
{
    const platform::FileIdentity seen = seenIdentity(target);
    // A link whose destination is gone counts as missing, as the file manager's test has it.
    if (seen.type == platform::EntryType::symlink && !platform::pathExists(target.url.path()))
        return;
    const std::string& path = target.url.native();
    countOutcome(target,
                 liesInTrash(target.url) ? acts.removePermanently(path, seen) : acts.moveToTrash(path, seen),
                 tally);
}

// Removals for good that wait to be done together. Entries of a trash folder do not depend on one
// another, apart from a link, whose existence test sees the removal of its destination: a link is
// removed on its own, once what comes before it is done.
class RemovalRun
{
public:
    static bool admits(const CleanupTarget& target)
    {
        return seenIdentity(target).type != platform::EntryType::symlink && liesInTrash(target.url);
    }

    void add(const CleanupTarget& target)
    {
        targets_.push_back(&target);
        removals_.push_back({target.url.native(), seenIdentity(target)});
    }

    void finish(platform::TargetActs& acts, Tally& tally)
    {
        if (targets_.empty())
            return;
        const std::vector<platform::ActOutcome> outcomes = acts.removeAllPermanently(removals_);
        for (std::size_t i = 0; i < targets_.size(); ++i)
            countOutcome(*targets_[i], outcomes[i], tally);
        targets_.clear();
        removals_.clear();
    }

private:
    std::vector<const CleanupTarget*> targets_;
    std::vector<platform::Removal> removals_;
};

// The tool's own words, on one line, when it printed any; else the fallback text.
MemoryReleaseResult failureFrom(const CommandResult& result, const QString& fallback)
{
    QString detail = result.combinedOutput().trimmed();
    detail.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return {false, detail.isEmpty() ? fallback : detail};
}

} // namespace

std::optional<std::string> purgeExecutablePath()
{
    static const std::array<const char*, 4> candidates{"/usr/sbin/purge", "/usr/bin/purge", "/sbin/purge",
                                                       "/bin/purge"};
    for (const char* candidate : candidates) {
        if (platform::services().isExecutable(candidate))
            return std::string(candidate);
    }
    // Where the system has no purge, the helper built with this program flushes the page cache instead.
    if (const auto helper = platform::services().memoryReleaseHelper())
        return helper->native();
    return std::nullopt;
}

MemoryReleaseResult optimizeMemory()
{
    const QString missing = L::tr("当前系统未提供 purge 工具，无法执行内存整理。");
    const auto path = purgeExecutablePath();
    // Without purge the helper stands in, and it counts only where installed for root alone.
    if (!path)
        return {false, L::tr("内存释放助手未安装到只有管理员能修改的系统目录，内存优化未执行。")};
    const bool isHelper = std::filesystem::path(*path).filename() == platform::memoryReleaseHelperName;

    const CommandResult plain = commandResult(*path, {});
    if (plain.status == 0)
        return {true, L::tr("已请求 macOS 释放预计可释放的文件缓存。")};
    const bool refused =
        plain.combinedOutput().contains(QLatin1String("Operation not permitted"), Qt::CaseInsensitive) ||
        (isHelper && plain.status == platform::memoryReleaseNotPermitted);
    if (!refused)
        return failureFrom(plain, L::tr("内存整理失败，purge 返回状态码 %d。", {plain.status}));

    const QString granted = L::tr("已通过管理员授权请求 macOS 释放预计可释放的文件缓存。");
    const QString cancelled = L::tr("已取消管理员授权，内存优化未执行。");
    if (isHelper) {
        // The helper takes no arguments, so the consent covers exactly one fixed action.
        if (!platform::services().isExecutable(platform::consentToolPath))
            return {false, missing};
        const CommandResult elevated = commandResult(platform::consentToolPath, {*path});
        if (elevated.status == 0)
            return {true, granted};
        if (elevated.status == platform::consentDismissed)
            return {false, cancelled};
        // No prompt may have been shown at all (no authentication agent, no system bus): not a cancel.
        if (elevated.status == platform::consentNotObtained)
            return {false, L::tr("无法获得管理员授权，内存优化未执行。")};
        return failureFrom(elevated, L::tr("管理员授权执行失败，返回状态码 %d。", {elevated.status}));
    }

    // The script holds nothing but one of the fixed tool paths, none of which needs quoting.
    const std::string script = "do shell script \"" + *path + "\" with administrator privileges";
    const CommandResult elevated = commandResult("/usr/bin/osascript", {"-e", script});
    if (elevated.status == 0)
        return {true, granted};
    if (elevated.combinedOutput().contains(QLatin1String("User canceled"), Qt::CaseInsensitive))
        return {false, cancelled};
    return failureFrom(elevated, L::tr("管理员授权执行失败，返回状态码 %d。", {elevated.status}));
}

CleanupReport clean(const std::vector<CleanupItem>& items)
{
    return clean(items, FailureListener{});
}

CleanupReport clean(const std::vector<CleanupItem>& items, const FailureListener& failed)
{
    platform::restorePrivateNames();
    std::vector<const CleanupItem*> toClean;
    bool releasesMemory = false;
    for (const auto& item : items) {
        if (item.isSelected && item.isCleanable) {
            toClean.push_back(&item);
            releasesMemory = releasesMemory || item.module == CleanerModule::memoryOptimization;
        }
    }
    // A path equal to or inside another selected one goes with the path that holds it: it is neither
    // counted nor moved on its own, so the report's figures add up to the paths selected.
    // They come in the order the walk below meets them, so the walk takes them by position.
    const std::vector<const CleanupTarget*> paths = selectedDistinctTargets(items);
    std::size_t nextPath = 0;
    const int64_t attempted = int64_t(paths.size()) + (releasesMemory ? 1 : 0);

    Tally tally;
    tally.listener = &failed;
    platform::TargetActs acts(platform::homeTrashFolder(platform::resolvedHome()));
    RemovalRun run;
    std::optional<MemorySnapshot> memoryBefore;
    std::optional<MemorySnapshot> memoryAfter;
    bool memoryReleased = false;
    bool memoryReleaseFailed = false;
    for (const CleanupItem* item : toClean) {
        if (item->module == CleanerModule::memoryOptimization) {
            run.finish(acts, tally);
            // The item's one target stands for the system's memory; it is never touched as a file.
            if (memoryReleased)
                continue;
            memoryReleased = true;
            memoryBefore = memorySnapshot();
            const auto result = optimizeMemory();
            if (result.succeeded) {
                ++tally.removed;
                tally.freedBytes += item->selectedBytes();
                std::this_thread::sleep_for(std::chrono::milliseconds(800));
            } else {
                tally.fail(result.message);
                memoryReleaseFailed = true;
            }
            memoryAfter = memorySnapshot();
            continue;
        }
        for (const auto& target : item->targets) {
            if (nextPath >= paths.size() || paths[nextPath] != &target)
                continue;
            ++nextPath;
            if (RemovalRun::admits(target)) {
                run.add(target);
            } else {
                run.finish(acts, tally);
                removeTarget(target, acts, tally);
            }
        }
    }
    run.finish(acts, tally);

    CleanupReport report;
    report.id = newIdentifier();
    report.attemptedCount = attempted;
    report.removedCount = tally.removed;
    report.failedCount = tally.failed;
    report.freedBytes = tally.freedBytes;
    report.failures = std::move(tally.failures);
    report.memoryBefore = memoryBefore;
    report.memoryAfter = memoryAfter;
    report.memoryReleaseFailed = memoryReleaseFailed;
    report.completedAt = platform::services().now();
    return report;
}

} // namespace CleanerService
