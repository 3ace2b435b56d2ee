#pragma once

#include "engine/Models.h"
#include "state/CleanerStore.h"
#include "state/StoreEngine.h"
#include "support/FlaggedTarget.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Records for store tests, built without the engine.
namespace fixtures {

FlaggedTarget target(const QString& name, int64_t bytes, bool selected = true);
// An item whose bytes are its targets' sum.
CleanupItem item(CleanerModule module, const QString& title, std::vector<FlaggedTarget> targets,
                 bool cleanable = true, bool selected = true, CleanupRisk risk = CleanupRisk::safe);
// One item of the module (for smartScan: one of systemJunk and one of largeFiles) and distinct
// figures, so that a test can tell snapshots apart by tag.
ScanSnapshot snapshot(CleanerModule module, const QString& tag, int64_t bytes = 1000);
PermissionHint hint(const QString& title, bool granted, std::vector<CleanerModule> affected);
StartupItem startupItem(const QString& name, bool enabled);
// "Editor", 4 MB, one process per pid.
MemoryApp memoryApp(std::vector<int32_t> pids, std::optional<QString> path = {},
                    std::optional<QString> bundleIdentifier = {});
// The titles of the items, in order, for comparing lists.
QStringList titlesOf(const std::vector<CleanupItem>& items);

} // namespace fixtures

// An engine whose answers the test sets. Records what it was asked; meant for tasks run on the test thread.
struct FakeStoreEngine
{
    // Default: the snapshot of fixtures::snapshot(module, "scan N") after one report at 0.5.
    std::function<ScanSnapshot(CleanerModule, const StoreEngine::Progress&)> onScan;
    // Default: every selected target removed.
    std::function<CleanupReport(const std::vector<CleanupItem>&)> onClean;
    // Default: success with "changed <name>".
    std::function<StartupActionResult(const StartupItem&, bool enabled)> onStartupChange;
    std::vector<PermissionHint> hints;

    std::vector<CleanerModule> scanned;
    std::vector<std::vector<CleanupItem>> cleaned;
    std::vector<std::pair<QString, bool>> startupChanges; // name, enabled
    int hintCalls = 0;

    StoreEngine engine();
};

CleanupReport reportFor(const std::vector<CleanupItem>& items);

class ManualLauncher;

// A store on the fake engine and a launcher that the test drives.
struct StoreRig
{
    explicit StoreRig(CleanerStore::Options options = {});
    ~StoreRig();
    StoreRig(const StoreRig&) = delete;
    StoreRig& operator=(const StoreRig&) = delete;

    // Runs one started task, then delivers what it handed back to the store.
    void run(size_t index);
    void runLast();
    // Scans the module and lets the scan complete.
    void scanNow(CleanerModule module, bool clearsReport = true);

    FakeStoreEngine fake;
    std::shared_ptr<ManualLauncher> launcher;
    std::unique_ptr<CleanerStore> store;
};

// Delivers the queued calls that background tasks posted to the store.
void deliverQueuedCalls();
