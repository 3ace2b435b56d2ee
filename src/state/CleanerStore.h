#pragma once

#include "engine/Models.h"
#include "state/CachedModuleState.h"
#include "state/StoreEngine.h"
#include "state/TaskLauncher.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

class StoreRelay;

// How a store is set up beyond its engine and launcher.
struct StoreOptions
{
    // How long after an application was asked to quit the memory module is rescanned.
    std::chrono::milliseconds quitRescanDelay{1500};
    // The generation before the first scan; every scan and invalidation moves it on, wrapping to 0.
    uint64_t scanGeneration = 0;
};

// The main window's state: the results shown for the active module, the progress and status of the running
// work, the last clean's report and a per-module cache of results. Lives on the GUI thread and is touched
// only there; scans, cleans and login-item changes run as background tasks that hand their outcome back as
// queued calls. The results are one record with one change signal, selection writes have their own; the
// other published fields each have a change signal. A signal comes after the new value is stored, in the
// order of the steps of an operation; a selection write that changes no flag announces nothing.
class CleanerStore : public QObject
{
    Q_OBJECT

public:
    using Options = StoreOptions;

    // The window's store is CleanerStore(defaultStoreEngine(), ThreadLauncher::shared()). There is no
    // default constructor: the meta-object would name it and so pull the whole engine into every program.
    CleanerStore(StoreEngine engine, std::shared_ptr<TaskLauncher> launcher, Options options = {},
                 QObject* parent = nullptr);
    // Stops a running scan. A clean or a login-item change goes on to its end; nothing reaches the store.
    ~CleanerStore() override;

    // Published fields. The results are one record, read whole or field by field.
    const ScanSnapshot& results() const { return shown_->results; }
    CleanerModule activeModule() const { return activeModule_; }
    const std::vector<CleanupItem>& cleanupItems() const { return shown_->results.cleanupItems; }
    const std::vector<FileCandidate>& fileCandidates() const { return shown_->results.fileCandidates; }
    const std::vector<StorageSegment>& storageSegments() const { return shown_->results.storageSegments; }
    const QString& diskSummary() const { return shown_->results.diskSummary; }
    int64_t startupCount() const { return shown_->results.startupCount; }
    int64_t backgroundCount() const { return shown_->results.backgroundCount; }
    int64_t privacyCount() const { return shown_->results.privacyCount; }
    const MemorySnapshot& memorySnapshot() const { return shown_->results.memorySnapshot; }
    const std::vector<MemoryApp>& memoryApps() const { return shown_->results.memoryApps; }
    const std::vector<StartupItem>& startupItems() const { return shown_->results.startupItems; }
    const std::vector<PermissionHint>& permissionHints() const { return shown_->results.permissionHints; }
    double scanProgress() const { return scanProgress_; }
    const QString& scanStage() const { return scanStage_; }
    bool isScanning() const { return isScanning_; }
    bool isCleaning() const { return isCleaning_; }
    const QString& statusMessage() const { return statusMessage_; }
    const QString& lastScanLabel() const { return lastScanLabel_; }
    const std::optional<CleanupReport>& latestReport() const { return latestReport_; }

    // The fields the main window writes.
    void setPermissionHints(std::vector<PermissionHint> hints);
    void setStatusMessage(const QString& message);
    void setLatestReport(std::optional<CleanupReport> report);

    // What a selection write changed: the items whose flags (or whose targets' flags) changed, by their
    // position in cleanupItems, ascending; and, for a write of one target, its position in its item (the
    // item's own flag may have followed it).
    struct SelectionChange
    {
        std::vector<int> items;
        std::optional<int> target;
    };
    // Moves on with every resultsChanged: a view that kept what it showed can tell whether the record it
    // was made from is still the one shown.
    uint64_t resultsGeneration() const { return resultsGeneration_; }

    // Selection changes, by identifier. A write for an item or target that is no longer shown (a newer
    // scan replaced it) changes nothing and returns false; a write of the flags already set returns true
    // and announces nothing.
    // The item's flag and every one of its targets' flags.
    bool setItemSelected(const Identifier& itemId, bool selected);
    // The same for several items, announced once; unknown identifiers are skipped.
    bool setItemsSelected(const std::vector<Identifier>& itemIds, bool selected);
    // One target's flag; the item's flag then follows whether any of its targets is selected.
    bool setTargetSelected(const Identifier& itemId, const Identifier& targetId, bool selected);

    // Queries over the shown results; smartScan admits every module's items.
    std::vector<CleanupItem> items(CleanerModule module) const;
    std::vector<int> itemIndices(CleanerModule module, CleanupFilter filter) const;
    std::vector<CleanupItem> selectedItems(CleanerModule module) const;
    // How many items selectedItems would give, without copying them.
    int64_t selectedItemCount(CleanerModule module) const;
    int64_t selectedBytes(CleanerModule module) const;
    int64_t cleanableBytes(CleanerModule module) const;
    std::vector<PermissionHint> permissionLimitations(CleanerModule module) const;

    // Read-only lookups for views that show single items or the module's path totals without copying
    // the list. The pointer is valid until the next resultsChanged.
    const CleanupItem* item(const Identifier& itemId) const;
    // The ticked paths of the selected, cleanable items, each once (a ticked path inside another is not
    // its own), a ticked memory placeholder among them: the count the pre-clean sheet shows.
    int64_t selectedPathCount(CleanerModule module) const;
    // An item's ticked targets, kept for the shown items (the item is one of cleanupItems()) and counted
    // for any other.
    SelectionFigures::ItemFigures itemFigures(const CleanupItem& item) const;
    // How many of selectedItems have the risk.
    int64_t selectedRiskCount(CleanerModule module, CleanupRisk risk) const;
    // Whether selectedItems holds an item of that module (the smart scan's selection holds every
    // module's), without copying them.
    bool selectionHolds(CleanerModule module, CleanerModule part) const;

    // Saves the shown page into the cache, switches the shown module, drops everything after a language
    // change.
    void show(CleanerModule module);
    void persistActiveState();
    void resetForLanguageChange();

    // Scans one module (smartScan: all) in the background; ignored while a scan runs.
    void scan(CleanerModule module, bool clearsReport);
    // Makes the running scan inert and stops it, without any text.
    void invalidateCurrentScan();
    // Puts the scan state back to idle with the cancellation text.
    void finishCancelledScan();
    QString scanCompletionMessage(const QString& cleanable, CleanerModule module) const;

    // Cleans the module's selected items, then rescans the module; ignored while cleaning.
    void cleanSelected(CleanerModule module);
    // Restores (enabled) or disables one login item, then rescans the login items; ignored while busy.
    void setStartupItem(const StartupItem& item, bool enabled);
    // Asks a memory-hungry application to quit in the background and shows the outcome in the status line;
    // the options' quitRescanDelay later the memory module is rescanned, if it is still shown and the store
    // is idle.
    void quitApplication(const MemoryApp& app);

    // The store's own view of the largest targets: no file-system reads, every text the target's own.
    static std::vector<FileCandidate> fileCandidates(const std::vector<CleanupItem>& items);
    // "just now", minutes, hours or days since date.
    static QString relativeScanLabel(const QDateTime& date);

    uint64_t scanGeneration() const { return scanGeneration_; }
    bool hasCachedState(CleanerModule module) const { return cachedStates_.contains(module); }
    std::optional<CachedModuleState> cachedState(CleanerModule module) const;

signals:
    void activeModuleChanged();
    // The results record was replaced: a scan's results arrived, a cached page was shown or the page went
    // back to its not-scanned state. Every accessor of the record may read differently.
    void resultsChanged();
    // Selection flags of the shown items changed, nothing else of the record: same items, same targets.
    void selectionChanged(const CleanerStore::SelectionChange& change);
    // The window refreshed the permission hints of the record.
    void permissionHintsChanged();
    void scanProgressChanged();
    void scanStageChanged();
    void isScanningChanged();
    void isCleaningChanged();
    void statusMessageChanged();
    void lastScanLabelChanged();
    void latestReportChanged();

private:
    // A status text that outlives the rescan it came with (a failed login-item change).
    struct KeptStatus
    {
        uint64_t generation;
        QString message;
    };

    // A scan's records, made on the scan's thread: the whole scan's first, then for a smart scan one per
    // other module, in the order of the modules.
    using ScanRecords = std::vector<std::pair<CleanerModule, std::shared_ptr<ResultsRecord>>>;
    static ScanRecords recordsOf(ScanSnapshot snapshot, CleanerModule scannedModule);

    void apply(const CachedModuleState& state, CleanerModule module);
    void applyNotScannedState(CleanerModule module);
    void cache(ScanRecords records);
    // Empties the cache; its records are freed off this thread.
    void dropCache();
    // Shows the record; the one shown before is freed off this thread when nothing else holds it.
    void showRecord(std::shared_ptr<ResultsRecord> record);
    void announceSelection(const SelectionChange& change);
    int indexOf(const Identifier& itemId) const;

    bool startScan(CleanerModule module, bool clearsReport, bool switchesPage);
    void applyProgress(uint64_t generation, const ScanProgressUpdate& update);
    void completeScan(uint64_t generation, CleanerModule module, ScanRecords& records);
    void endCancelledScan(uint64_t generation);
    void failScan(uint64_t generation, const QString& description);
    void forgetScanTasks();

    void finishClean(const CleanupReport& report, CleanerModule module, CleanerModule startedOn);
    void finishStartupChange(const StartupActionResult& result, CleanerModule startedOn);
    void finishQuit(const QString& message);
    // A clean or login-item change that got no thread: it ends at once with the refusal as its outcome.
    void refuseChange();
    static QString threadRefusedText();
    void rescanAfterChange(CleanerModule module, CleanerModule startedOn, std::optional<QString> keptMessage);

    CleanupItem* findItem(const Identifier& itemId);

    StoreEngine engine_;
    std::shared_ptr<TaskLauncher> launcher_;
    std::shared_ptr<StoreRelay> relay_;

    CleanerModule activeModule_ = CleanerModule::smartScan;
    // The shown module's results: the record a scan hands over and the cache keeps, field by field as the
    // accessors above read it. The permission hints are refreshed by the window as well.
    std::shared_ptr<ResultsRecord> shown_;
    uint64_t resultsGeneration_ = 0;
    double scanProgress_ = 0;
    QString scanStage_;
    bool isScanning_ = false;
    bool isCleaning_ = false;
    QString statusMessage_;
    QString lastScanLabel_;
    std::optional<CleanupReport> latestReport_;

    // The module whose results the result fields hold. A scan switches activeModule_ before its results
    // arrive, so the two differ until it completes, or for good when it is cancelled or fails.
    CleanerModule shownResultsModule_ = CleanerModule::smartScan;
    std::map<CleanerModule, CachedModuleState> cachedStates_;
    std::optional<std::stop_source> scanStop_;
    uint64_t scanGeneration_ = 0;
    std::optional<KeptStatus> keptStatus_;
    std::chrono::milliseconds quitRescanDelay_;
};
