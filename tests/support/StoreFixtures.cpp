/*
 * Supplies model values with plausible defaults and a store that runs on a scripted engine.
 * FakeStoreEngine records what the store asks for and answers with the test's handler, or with a
 * default when none is set. StoreRig gives that engine and a manual launcher to a CleanerStore, so
 * a background task runs only when the test says so. After each task the rig delivers the posted
 * Qt events, through which queued results reach their receivers.
 */
#include "support/StoreFixtures.h"

#include "engine/QuitRequest.h"
#include "state/CleanerStore.h"
#include "support/ManualLauncher.h"

#include <QCoreApplication>
#include <QDateTime>

namespace fixtures {

FlaggedTarget target(const QString& name, int64_t bytes, bool selected)
{
    // Each call makes a new identifier, so two targets of the same name still count as different.
    // The path is only a name under /nowhere.
    return {CleanupTarget{newIdentifier(), std::filesystem::path("/nowhere") / name.toStdString(), name,
                          QStringLiteral("~/nowhere"), bytes, 1, QStringLiteral("modified ") + name,
                          std::nullopt, QStringLiteral("doc")},
            selected};
}

CleanupItem item(CleanerModule module, const QString& title, std::vector<FlaggedTarget> flagged,
                 bool cleanable, bool selected, CleanupRisk risk)
{
    TargetList targets = targetList(std::move(flagged));
    // The size covers all targets, selected or not, and each counts as one file: targets of 100
    // and 200 bytes give 300 bytes and 2 files.
    int64_t bytes = 0;
    for (const auto& t : targets)
        bytes += t.bytes;
    const auto files = int64_t(targets.size());
    return CleanupItem{newIdentifier(),
                       module,
                       title,
                       QStringLiteral("about ") + title,
                       bytes,
                       files,
                       QStringLiteral("folder"),
                       Tint::blue,
                       risk,
                       cleanable,
                       std::nullopt,
                       selected,
                       std::move(targets)};
}

ScanSnapshot snapshot(CleanerModule module, const QString& tag, int64_t bytes)
{
    ScanSnapshot result{};
    const auto add = [&](CleanerModule m) {
        result.cleanupItems.push_back(item(m, tag + " " + Enums::rawValue(m), {target(tag + ".bin", bytes)}));
    };
    // A smart scan yields items of other modules, here two of them, while any other scan yields
    // one item of its own module.
    if (module == CleanerModule::smartScan) {
        add(CleanerModule::systemJunk);
        add(CleanerModule::largeFiles);
    } else {
        add(module);
    }
    result.fileCandidates = {FileCandidate{newIdentifier(), tag, QStringLiteral("~"), QStringLiteral("1 KB"),
                                           QString(), QStringLiteral("doc"), "/nowhere"}};
    result.storageSegments = {StorageSegment{newIdentifier(), tag, QStringLiteral("1 KB"), 0.5, Tint::cyan}};
    result.diskSummary = tag + " disk";
    // These counts are fixed and differ from one another, so a mixed-up pair shows; they are not
    // derived from the lists below.
    result.startupCount = 3;
    result.backgroundCount = 4;
    result.privacyCount = 5;
    result.memorySnapshot.totalBytes = 8000;
    result.memoryApps = {MemoryApp{tag + ".app", tag, std::nullopt, std::nullopt, 100, 1, {42}, false}};
    result.startupItems = {startupItem(tag + " agent", true)};
    result.permissionHints = {hint(tag + " hint", true, {CleanerModule::smartScan})};
    return result;
}

PermissionHint hint(const QString& title, bool granted, std::vector<CleanerModule> affected)
{
    return PermissionHint{newIdentifier(),     title,    QString(), granted, QStringLiteral("lock"),
                          std::move(affected), QString()};
}

MemoryApp memoryApp(std::vector<int32_t> pids, std::optional<QString> path,
                    std::optional<QString> bundleIdentifier)
{
    // The process count follows from the list. It is read before the list is moved from, as braced
    // initializers are evaluated in order.
    return MemoryApp{QStringLiteral("app"),
                     QStringLiteral("Editor"),
                     std::move(bundleIdentifier),
                     std::move(path),
                     4'000'000,
                     int64_t(pids.size()),
                     std::move(pids),
                     false};
}

StartupItem startupItem(const QString& name, bool enabled)
{
    // Identifier, label and file path all derive from the name, so two items with the same name
    // are alike in all three.
    return StartupItem{QStringLiteral("/agents/") + name,
                       name,
                       QStringLiteral("com.example.") + name,
                       QString(),
                       "/agents/" + name.toStdString() + ".plist",
                       std::nullopt,
                       std::nullopt,
                       enabled,
                       true,
                       "/agents"};
}

QStringList titlesOf(const std::vector<CleanupItem>& items)
{
    QStringList titles;
    for (const auto& item : items)
        titles << item.title;
    return titles;
}

} // namespace fixtures

CleanupReport reportFor(const std::vector<CleanupItem>& items)
{
    CleanupReport report{newIdentifier(), QDateTime::currentDateTime(), 0, 0, 0, 0, {}, {}, {}};
    for (const auto& item : items) {
        // Only selected targets count, and each counts as removed, so the default report is one of
        // complete success with the freed bytes as their sum.
        for (const auto& t : item.selectedTargets()) {
            ++report.attemptedCount;
            ++report.removedCount;
            report.freedBytes += t.bytes;
        }
    }
    return report;
}

StoreEngine FakeStoreEngine::engine()
{
    // The functions capture this, so the fake must outlive the engine and whatever holds a copy of
    // it, and must not move. Handlers are looked up at each call and can be set after the store is
    // made.
    StoreEngine engine;
    engine.scan = [this](CleanerModule module, const StoreEngine::Progress& progress) {
        scanned.push_back(module);
        // A handler takes over the progress reports too; the halfway report is sent only by the
        // default.
        if (onScan)
            return onScan(module, progress);
        progress({QStringLiteral("halfway"), 0.5});
        // The tag counts scans from 1, as this one is already recorded, so results of successive
        // scans can be told apart.
        return fixtures::snapshot(module, QStringLiteral("scan %1").arg(scanned.size()));
    };
    engine.clean = [this](const std::vector<CleanupItem>& items) {
        cleaned.push_back(items);
        return onClean ? onClean(items) : reportFor(items);
    };
    // Builds the enabling and the disabling function from one body; the flag tells the record and
    // the handler which was called.
    const auto change = [this](bool enabled) {
        return [this, enabled](const StartupItem& item) {
            startupChanges.emplace_back(item.name, enabled);
            if (onStartupChange)
                return onStartupChange(item, enabled);
            return StartupActionResult{true, QStringLiteral("changed ") + item.name};
        };
    };
    // The real matching on the platform services the test puts in.
    engine.quitApplication = &QuitRequest::request;
    engine.disableStartupItem = change(false);
    engine.enableStartupItem = change(true);
    engine.permissionHints = [this] {
        ++hintCalls;
        return hints;
    };
    return engine;
}

StoreRig::StoreRig(CleanerStore::Options options) : launcher(std::make_shared<ManualLauncher>())
{
    store = std::make_unique<CleanerStore>(fake.engine(), launcher, options);
}

StoreRig::~StoreRig() = default;

void StoreRig::run(size_t index)
{
    launcher->run(index);
    deliverQueuedCalls();
}

void StoreRig::runLast()
{
    // At least one task must have been started: with none the index wraps round and the launcher's
    // at() throws.
    run(launcher->started() - 1);
}

void StoreRig::scanNow(CleanerModule module, bool clearsReport)
{
    const size_t before = launcher->started();
    store->scan(module, clearsReport);
    // When the store starts no task for the scan, running the last one would repeat an earlier
    // task, which the launcher refuses with an exception.
    if (launcher->started() != before)
        runLast();
}

void deliverQueuedCalls()
{
    // Delivers the events posted to objects of the calling thread without needing a running event
    // loop.
    QCoreApplication::sendPostedEvents();
}
