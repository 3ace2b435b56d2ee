/*
 * Keeps the results on screen as one shared record and files records per module, so that a page
 * switch swaps a pointer instead of scanning again. Scans, cleans, startup changes and app quits
 * run as launcher tasks that hold no pointer to the store; they hand their outcome back through
 * the relay, which runs it against the store. Each scan carries a generation number, and outcomes
 * whose number is no longer current are dropped. Selection edits change the shown record in place
 * and bring its figures up to date before they are announced. Cleans and startup changes end in a
 * rescan, so the cache follows what was done.
 */
#include "state/CleanerStore.h"

#include "engine/DiskFigures.h"
#include "engine/FileCandidates.h"
#include "engine/Localization.h"
#include "platform/Cancellation.h"
#include "platform/Services.h"
#include "state/StoreRelay.h"

#include <QTimer>
#include <algorithm>
#include <exception>
#include <functional>
#include <set>
#include <string>
#include <utility>

namespace {

// Stores the value and announces a change; an equal value changes nothing.
template <typename Field, typename Value>
void assign(CleanerStore* store, Field& field, Value&& value, void (CleanerStore::*changed)())
{
    if (field == value)
        return;
    field = std::forward<Value>(value);
    // The field is written before the signal goes out, so a slot that reads the store back gets
    // the new value.
    emit(store->*changed)();
}

// smartScan stands for all modules at once, so it admits every item; any other module admits only
// its own.
bool admits(CleanerModule module, const CleanupItem& item)
{
    return module == CleanerModule::smartScan || item.module == module;
}

const QString notScannedDiskSummary = QStringLiteral("点击扫描读取磁盘容量");
const QString smartScanIntro =
    QStringLiteral("将检查系统垃圾、大文件、废纸篓、应用残留、性能项目和内存状态。");

} // namespace

CleanerStore::CleanerStore(StoreEngine engine, std::shared_ptr<TaskLauncher> launcher, Options options,
                           QObject* parent)
    : QObject(parent), engine_(std::move(engine)), launcher_(std::move(launcher)),
      relay_(std::make_shared<StoreRelay>(this)), statusMessage_(L::tr(smartScanIntro)),
      lastScanLabel_(L::tr(QStringLiteral("未扫描"))), scanGeneration_(options.scanGeneration),
      quitRescanDelay_(options.quitRescanDelay)
{
    // shown_ is dereferenced without a null check throughout, so it needs a record from the start,
    // even one without items.
    ScanSnapshot empty{};
    empty.diskSummary = L::tr(notScannedDiskSummary);
    shown_ = ResultsRecord::make(std::move(empty));
}

CleanerStore::~CleanerStore()
{
    // From here on no queued call is posted to the store, and those already posted are dropped.
    relay_->detach();
    // Asked for only after the detach, so whatever the stopping scan still posts finds no store to
    // run on.
    if (scanStop_)
        scanStop_->request_stop();
    dropCache();
}

void CleanerStore::dropCache()
{
    // Only the cache's reference is given up here. A record that is also on screen stays alive
    // through shown_. The loop leaves entries whose record has been moved away, so the map has to
    // be cleared right after it.
    for (auto& [module, entry] : cachedStates_)
        releaseInBackground(std::move(entry.record));
    cachedStates_.clear();
}

// Fields the main window writes.

void CleanerStore::setPermissionHints(std::vector<PermissionHint> hints)
{
    // The hints live in the shown record, so a cache entry that shares this record changes with
    // it.
    assign(this, shown_->results.permissionHints, std::move(hints), &CleanerStore::permissionHintsChanged);
}

void CleanerStore::setStatusMessage(const QString& message)
{
    assign(this, statusMessage_, message, &CleanerStore::statusMessageChanged);
}

void CleanerStore::setLatestReport(std::optional<CleanupReport> report)
{
    assign(this, latestReport_, std::move(report), &CleanerStore::latestReportChanged);
}

// Selection.

int CleanerStore::indexOf(const Identifier& itemId) const
{
    // The result is a position in the shown record's list and loses its meaning once another
    // record is shown.
    const std::vector<CleanupItem>& items = shown_->results.cleanupItems;
    const auto it = std::find_if(items.begin(), items.end(),
                                 [&itemId](const CleanupItem& item) { return item.id == itemId; });
    return it == items.end() ? -1 : int(it - items.begin());
}

CleanupItem* CleanerStore::findItem(const Identifier& itemId)
{
    // The pointer goes into the shown record's vector, so it must not be kept past the next
    // showRecord().
    const int index = indexOf(itemId);
    return index < 0 ? nullptr : &shown_->results.cleanupItems[size_t(index)];
}

void CleanerStore::announceSelection(const SelectionChange& change)
{
    emit selectionChanged(change);
}

bool CleanerStore::setItemSelected(const Identifier& itemId, bool selected)
{
    return setItemsSelected({itemId}, selected);
}

bool CleanerStore::setItemsSelected(const std::vector<Identifier>& itemIds, bool selected)
{
    std::vector<CleanupItem>& items = shown_->results.cleanupItems;
    // The return value tells whether at least one id was found, not whether anything changed:
    // ticking an item that is already fully ticked still returns true, without a recount or a
    // signal.
    bool found = false;
    SelectionChange change;
    for (const auto& itemId : itemIds) {
        const int index = indexOf(itemId);
        if (index < 0)
            continue;
        found = true;
        CleanupItem& item = items[size_t(index)];
        // Both the targets and the item's own flag count as a change. The old flag is compared
        // before it is overwritten below, and the targets are set first in a statement of their
        // own, so no short-circuit can skip them.
        const bool targetsChange = item.targets.setAllSelected(selected);
        if (targetsChange || item.isSelected != selected)
            change.items.push_back(index);
        item.isSelected = selected;
    }
    if (change.items.empty())
        return found;
    // Listeners get ascending positions without repeats, whatever the order of the ids: items at 7
    // and 2 are announced as 2, 7.
    std::sort(change.items.begin(), change.items.end());
    change.items.erase(std::unique(change.items.begin(), change.items.end()), change.items.end());
    // Recounted once for the whole batch, and before the announcement, so that listeners reading
    // the totals see the new selection.
    shown_->figures.recount(items);
    announceSelection(change);
    return true;
}

bool CleanerStore::setTargetSelected(const Identifier& itemId, const Identifier& targetId, bool selected)
{
    const int index = indexOf(itemId);
    if (index < 0)
        return false;
    std::vector<CleanupItem>& items = shown_->results.cleanupItems;
    CleanupItem& item = items[size_t(index)];
    const auto found = std::find_if(item.targets.begin(), item.targets.end(),
                                    [&targetId](const CleanupTarget& t) { return t.id == targetId; });
    if (found == item.targets.end())
        return false;
    const size_t position = size_t(found - item.targets.begin());
    // The target exists and already has the wanted state. True means found here too, as in
    // setItemsSelected().
    if (item.targets.isSelected(position) == selected)
        return true;
    item.targets.setSelected(position, selected);
    // The item's flag follows whether any target is ticked: a tick sets it, and only the last untick can
    // clear it.
    const bool itemSelected = selected || item.hasSelectedTarget();
    // A flipped item flag can bring the whole item into or out of the totals, so everything is
    // recounted; otherwise only the one target is accounted for. With two of three targets ticked,
    // unticking one leaves the flag set and takes the short way, and unticking the second clears
    // the flag and recounts.
    if (itemSelected != item.isSelected) {
        item.isSelected = itemSelected;
        shown_->figures.recount(items);
    } else {
        shown_->figures.targetChanged(items, size_t(index), position);
    }
    // Names the one target by its position within the item, whereas setItemsSelected() lists whole
    // items and gives no target.
    announceSelection(SelectionChange{{index}, int(position)});
    return true;
}

// Queries.

std::vector<CleanupItem> CleanerStore::items(CleanerModule module) const
{
    const std::vector<CleanupItem>& all = shown_->results.cleanupItems;
    std::vector<CleanupItem> result;
    // These are copies with all their targets, and later selection changes do not reach them.
    // itemIndices() answers the same question by position without copying items.
    std::copy_if(all.begin(), all.end(), std::back_inserter(result),
                 [module](const CleanupItem& item) { return admits(module, item); });
    return result;
}

std::vector<int> CleanerStore::itemIndices(CleanerModule module, CleanupFilter filter) const
{
    const std::vector<CleanupItem>& items = shown_->results.cleanupItems;
    std::vector<int> result;
    for (size_t i = 0; i < items.size(); ++i) {
        const CleanupItem& item = items[i];
        if (!admits(module, item))
            continue;
        // In this switch, continue moves on to the next item of the loop, while break only leaves
        // the switch and so reaches the push_back that accepts the item.
        switch (filter) {
        case CleanupFilter::all:
            break;
        case CleanupFilter::recommended:
            if (!item.isCleanable || item.risk != CleanupRisk::safe)
                continue;
            break;
        case CleanupFilter::selected:
            // Ticked items worth no bytes are left out. Unlike isChosen(), this filter does not
            // ask whether the item is cleanable.
            if (!item.isSelected || shown_->figures.item(i).selectedBytes(item) <= 0)
                continue;
            break;
        }
        result.push_back(int(i));
    }
    return result;
}

namespace {
bool isChosen(CleanerModule module, const CleanupItem& item)
{
    // The byte sum comes last, so it is worked out only for items that pass the other tests.
    return admits(module, item) && item.isSelected && item.isCleanable && item.selectedBytes() >= 1;
}
} // namespace

std::vector<CleanupItem> CleanerStore::selectedItems(CleanerModule module) const
{
    std::vector<CleanupItem> result;
    // The kept count answers the empty case without a walk over the items. This relies on the
    // count and isChosen() following the same rule.
    if (selectedItemCount(module) == 0)
        return result;
    for (const auto& item : shown_->results.cleanupItems) {
        if (isChosen(module, item))
            result.push_back(item);
    }
    return result;
}

// The figures are kept with the record (SelectionFigures): reading them costs nothing.
int64_t CleanerStore::selectedItemCount(CleanerModule module) const
{
    return shown_->figures.selectedItemCount(module);
}

int64_t CleanerStore::selectedBytes(CleanerModule module) const
{
    return shown_->figures.selectedBytes(module);
}

int64_t CleanerStore::cleanableBytes(CleanerModule module) const
{
    return shown_->figures.cleanableBytes(module);
}

SelectionFigures::ItemFigures CleanerStore::itemFigures(const CleanupItem& item) const
{
    const std::vector<CleanupItem>& items = shown_->results.cleanupItems;
    // std::less orders pointers into different objects too.
    const std::less<const CleanupItem*> before;
    // An item that lies inside the shown vector is recognised by its address, and its position
    // gives the kept figures: the item at data() + 3 reads entry 3. A copy, such as one from
    // items(), lies elsewhere and has its figures worked out afresh. The empty test comes first
    // because data() may be null then.
    if (!items.empty() && !before(&item, items.data()) && before(&item, items.data() + items.size()))
        return shown_->figures.item(size_t(&item - items.data()));
    return SelectionFigures::ItemFigures::of(item);
}

int64_t CleanerStore::selectedRiskCount(CleanerModule module, CleanupRisk risk) const
{
    return shown_->figures.selectedRiskCount(module, risk);
}

bool CleanerStore::selectionHolds(CleanerModule module, CleanerModule part) const
{
    // True when a clean started for module would take in something of part: smartScan covers each
    // part, any other module only itself.
    return (module == CleanerModule::smartScan || module == part) && selectedItemCount(part) > 0;
}

const CleanupItem* CleanerStore::item(const Identifier& itemId) const
{
    // The cast only reuses the search; findItem() changes nothing, and the result is const again
    // for the caller.
    return const_cast<CleanerStore*>(this)->findItem(itemId);
}

int64_t CleanerStore::selectedPathCount(CleanerModule module) const
{
    return shown_->figures.selectedPathCount(module);
}

std::vector<PermissionHint> CleanerStore::permissionLimitations(CleanerModule module) const
{
    std::vector<PermissionHint> result;
    for (const auto& hint : shown_->results.permissionHints) {
        if (hint.isGranted)
            continue;
        // For smartScan every hint that is not granted counts, whichever modules it names.
        if (module == CleanerModule::smartScan ||
            std::find(hint.affectedModules.begin(), hint.affectedModules.end(), module) !=
                hint.affectedModules.end())
            result.push_back(hint);
    }
    return result;
}

std::optional<CachedModuleState> CleanerStore::cachedState(CleanerModule module) const
{
    const auto it = cachedStates_.find(module);
    if (it == cachedStates_.end())
        return std::nullopt;
    // The entry is copied but its record is shared, so the caller sees later selection changes in
    // it.
    return it->second;
}

// Pages and cache.

void CleanerStore::show(CleanerModule module)
{
    // Has to come before the record is replaced below, because it files what is on screen now.
    // Slots of activeModuleChanged still find the previous results in the store; the new ones
    // follow with resultsChanged.
    persistActiveState();
    assign(this, activeModule_, module, &CleanerStore::activeModuleChanged);
    assign(this, latestReport_, std::nullopt, &CleanerStore::latestReportChanged);
    assign(this, scanProgress_, 0.0, &CleanerStore::scanProgressChanged);
    assign(this, scanStage_, QString(), &CleanerStore::scanStageChanged);
    if (const auto it = cachedStates_.find(module); it != cachedStates_.end())
        apply(it->second, module);
    else
        applyNotScannedState(module);
}

void CleanerStore::persistActiveState()
{
    // Filed under the module the shown results belong to: while a scan runs, or after one was cancelled
    // or failed, that is not the active module.
    const CleanerModule module = shownResultsModule_;
    const auto existing = cachedStates_.find(module);
    // A page without items that has no entry yet is not filed, so coming back to it shows the
    // not-scanned state again, not an empty cached result.
    if (shown_->results.cleanupItems.empty() && existing == cachedStates_.end())
        return;
    if (existing != cachedStates_.end()) {
        // The entry is the shown record already, or is replaced by it.
        if (existing->second.record != shown_)
            releaseInBackground(std::exchange(existing->second.record, shown_));
        // The entry keeps its own time and source: showing a page does not make its results look
        // newer.
        return;
    }
    cachedStates_.insert_or_assign(
        module, CachedModuleState{shown_, platform::services().now(), L::tr(QStringLiteral("当前模块"))});
}

void CleanerStore::showRecord(std::shared_ptr<ResultsRecord> record)
{
    std::shared_ptr<ResultsRecord> old = std::exchange(shown_, std::move(record));
    // Raised before the signal, so a slot that compares generations already sees the new one.
    ++resultsGeneration_;
    emit resultsChanged();
    // After the views have let go of the old record's items.
    releaseInBackground(std::move(old));
}

void CleanerStore::apply(const CachedModuleState& state, CleanerModule module)
{
    // Changes together with the shown record, because persistActiveState() files shown_ under this
    // module. If only one of the two changed, results would end up in another module's entry.
    shownResultsModule_ = module;
    showRecord(state.record);
    const QString label = relativeScanLabel(state.scannedAt);
    assign(this, lastScanLabel_, label, &CleanerStore::lastScanLabelChanged);
    assign(this, statusMessage_,
           L::tr(QStringLiteral("显示来自%@的缓存结果，上次扫描：%@。"), {state.source, label}),
           &CleanerStore::statusMessageChanged);
}

void CleanerStore::applyNotScannedState(CleanerModule module)
{
    shownResultsModule_ = module;
    ScanSnapshot empty{};
    empty.diskSummary = L::tr(notScannedDiskSummary);
    // Asked from the engine each time, so a page that was not scanned can still list missing
    // permissions.
    empty.permissionHints = engine_.permissionHints();
    showRecord(ResultsRecord::make(std::move(empty)));
    assign(this, statusMessage_,
           module == CleanerModule::smartScan ? L::tr(smartScanIntro)
                                              : L::tr(QStringLiteral("尚未扫描，点击扫描此模块。")),
           &CleanerStore::statusMessageChanged);
    assign(this, lastScanLabel_, L::tr(QStringLiteral("未扫描")), &CleanerStore::lastScanLabelChanged);
}

CleanerStore::ScanRecords CleanerStore::recordsOf(ScanSnapshot snapshot, CleanerModule scannedModule)
{
    ScanRecords records;
    std::vector<std::pair<CleanerModule, ScanSnapshot>> narrowed;
    if (scannedModule == CleanerModule::smartScan) {
        // The module-wide parts of the record are shared by every entry; each adds its own items and
        // candidates.
        // Copied without the lists, which can hold 100,000 targets.
        std::vector<CleanupItem> items = std::move(snapshot.cleanupItems);
        std::vector<FileCandidate> candidates = std::move(snapshot.fileCandidates);
        // Copied while both lists are moved out, so the copy holds just the module-wide parts. The
        // lists go back right afterwards, since the loop below reads the items and the full record
        // needs both.
        const ScanSnapshot shared = snapshot;
        snapshot.cleanupItems = std::move(items);
        snapshot.fileCandidates = std::move(candidates);
        for (const CleanerModule module : Enums::allModules()) {
            if (module == CleanerModule::smartScan)
                continue;
            // A module without items still gets its part, so after a smart scan its page shows an
            // empty result and not the not-scanned state.
            ScanSnapshot part = shared;
            std::copy_if(snapshot.cleanupItems.begin(), snapshot.cleanupItems.end(),
                         std::back_inserter(part.cleanupItems),
                         [module](const CleanupItem& item) { return item.module == module; });
            part.fileCandidates = fileCandidates(part.cleanupItems);
            narrowed.emplace_back(module, std::move(part));
        }
    }
    // The scanned module's record goes in first; cache() reads the front entry to tell a smart
    // scan from a single one. The snapshot may be moved away only here, after the loop has copied
    // from it.
    records.emplace_back(scannedModule, ResultsRecord::make(std::move(snapshot)));
    for (auto& [module, part] : narrowed)
        records.emplace_back(module, ResultsRecord::make(std::move(part)));
    return records;
}

void CleanerStore::cache(ScanRecords records)
{
    // One time and one source serve the whole batch, so every entry of a smart scan shows the same
    // age and names the smart scan as its origin. The list must not be empty, which recordsOf()
    // ensures by adding at least the scanned module.
    const QDateTime now = platform::services().now();
    const QString source =
        L::tr(records.front().first == CleanerModule::smartScan ? QStringLiteral("智能扫描")
                                                                : QStringLiteral("单独扫描"));
    for (auto& [module, record] : records) {
        CachedModuleState entry{std::move(record), now, source};
        if (const auto it = cachedStates_.find(module); it != cachedStates_.end()) {
            // After the swap, entry holds the previous state, and its record is what gets
            // released.
            std::swap(it->second, entry);
            releaseInBackground(std::move(entry.record));
        } else {
            cachedStates_.emplace(module, std::move(entry));
        }
    }
}

std::vector<FileCandidate> CleanerStore::fileCandidates(const std::vector<CleanupItem>& items)
{
    return CleanerService::makeFileCandidates(items, CleanerService::CandidateDates::asScanned);
}

QString CleanerStore::relativeScanLabel(const QDateTime& date)
{
    // Seconds, cut down to whole units: 119 s gives 1 minute, 7500 s gives 2 hours. A date ahead
    // of the clock gives a negative value and so falls under the first case.
    const double elapsed = double(date.msecsTo(platform::services().now())) / 1000.0;
    if (elapsed < 60)
        return L::tr(QStringLiteral("刚刚"));
    if (elapsed < 3600)
        return L::tr(QStringLiteral("%d 分钟前"), {int64_t(elapsed / 60)});
    if (elapsed < 86400)
        return L::tr(QStringLiteral("%d 小时前"), {int64_t(elapsed / 3600)});
    return L::tr(QStringLiteral("%d 天前"), {int64_t(elapsed / 86400)});
}

void CleanerStore::resetForLanguageChange()
{
    // The running scan's texts would arrive in the old language, so its outcome is disowned before
    // the cache is emptied. The shown results are not filed first, as show() would do, because
    // they carry old texts as well.
    if (isScanning_)
        invalidateCurrentScan();
    dropCache();
    assign(this, latestReport_, std::nullopt, &CleanerStore::latestReportChanged);
    assign(this, scanProgress_, 0.0, &CleanerStore::scanProgressChanged);
    assign(this, scanStage_, QString(), &CleanerStore::scanStageChanged);
    applyNotScannedState(activeModule_);
}

// Scans.

void CleanerStore::scan(CleanerModule module, bool clearsReport)
{
    startScan(module, clearsReport, true);
}

// Returns true only when a task was really started. The shown record stays on screen during the
// scan, and so does its module in shownResultsModule_, even when the active module changes here.
bool CleanerStore::startScan(CleanerModule module, bool clearsReport, bool switchesPage)
{
    if (isScanning_)
        return false;
    // Posted calls are matched by equality, not by order, so the wrap does no harm.
    const uint64_t generation = ++scanGeneration_; // wraps from its largest value to 0
    keptStatus_.reset();
    persistActiveState();
    if (switchesPage)
        assign(this, activeModule_, module, &CleanerStore::activeModuleChanged);
    assign(this, isScanning_, true, &CleanerStore::isScanningChanged);
    if (clearsReport)
        assign(this, latestReport_, std::nullopt, &CleanerStore::latestReportChanged);
    assign(this, scanProgress_, 0.0, &CleanerStore::scanProgressChanged);
    assign(this, scanStage_, L::tr(QStringLiteral("准备扫描...")), &CleanerStore::scanStageChanged);
    assign(this, statusMessage_, L::tr(QStringLiteral("正在扫描 %@..."), {title(module)}),
           &CleanerStore::statusMessageChanged);

    // The task captures copies and the shared relay, not this, so it can outlive the store. Each
    // way out of the try block posts one ending, and that ending is what clears isScanning_.
    scanStop_ =
        launcher_->start([scan = engine_.scan, relay = relay_, generation, module](std::stop_token token) {
            platform::CancellationScope scope(std::move(token));
            const StoreEngine::Progress progress = [relay, generation](const ScanProgressUpdate& update) {
                relay->post(
                    [generation, update](CleanerStore& store) { store.applyProgress(generation, update); });
            };
            try {
                // The records and their figures are made here, off the GUI thread.
                auto records = std::make_shared<ScanRecords>(recordsOf(scan(module, progress), module));
                // The shared pointer keeps copies of the closure from copying the records, and
                // lets completeScan() move them out although the closure's captures are const.
                relay->post([generation, module, records](CleanerStore& store) {
                    store.completeScan(generation, module, *records);
                });
            } catch (const platform::CancellationError&) {
                // Handlers are tried in order, so cancellation is caught here before a more
                // general one could report it as a failure.
                relay->post([generation](CleanerStore& store) { store.endCancelledScan(generation); });
            } catch (const std::exception& error) {
                // The text is converted now, because the exception is gone by the time the posted
                // call runs.
                relay->post([generation, description = QString::fromUtf8(error.what())](CleanerStore& store) {
                    store.failScan(generation, description);
                });
            } catch (...) {
                relay->post([generation](CleanerStore& store) {
                    store.failScan(generation, QStringLiteral("Unknown error"));
                });
            }
        });
    // The store already says it is scanning, so the refusal is undone by the same path as a failed
    // scan, with the generation just issued.
    if (!scanStop_) {
        failScan(generation, threadRefusedText());
        return false;
    }
    return true;
}

void CleanerStore::applyProgress(uint64_t generation, const ScanProgressUpdate& update)
{
    // The generation alone is not enough: a scan that failed, finished or was cancelled leaves the
    // number as it was, and a late update must not bring its stage text back.
    if (!isScanning_ || generation != scanGeneration_)
        return;
    // Kept between 0.03 and 0.96, so the bar moves from the start and is full only in
    // completeScan(): 0.99 becomes 0.96 and 0 becomes 0.03.
    double fraction = update.fraction;
    if (fraction > 0.96)
        fraction = 0.96;
    if (!(fraction >= 0.03)) // also catches a value that is not a number
        fraction = 0.03;
    assign(this, scanStage_, update.stage, &CleanerStore::scanStageChanged);
    assign(this, scanProgress_, fraction, &CleanerStore::scanProgressChanged);
    assign(this, statusMessage_, update.stage, &CleanerStore::statusMessageChanged);
}

void CleanerStore::completeScan(uint64_t generation, CleanerModule module, ScanRecords& records)
{
    // The scan was disowned while it ran. isScanning_ is left alone, since it may already belong
    // to a newer scan.
    if (generation != scanGeneration_) {
        for (auto& entry : records)
            releaseInBackground(std::move(entry.second));
        return;
    }
    cache(std::move(records));
    assign(this, scanProgress_, 1.0, &CleanerStore::scanProgressChanged);
    assign(this, scanStage_, L::tr(QStringLiteral("扫描完成")), &CleanerStore::scanStageChanged);
    assign(this, isScanning_, false, &CleanerStore::isScanningChanged);
    forgetScanTasks();
    // Taken out at once, so a message is used for one completion at most; the generation is
    // compared at the end.
    const std::optional<KeptStatus> kept = std::exchange(keptStatus_, std::nullopt);

    const CleanerModule active = activeModule_;
    // Results go on screen only when the scan covers the active page. If a performance scan ends
    // while another module's page is open, they are only cached; a smart scan refreshes whichever
    // page is open.
    if (const auto it = cachedStates_.find(active);
        it != cachedStates_.end() && (active == module || module == CleanerModule::smartScan)) {
        apply(it->second, active);
        // Replaces the cached-results text that apply() has just set. It has to follow apply(),
        // because both the byte total and the message are read from the shown record.
        assign(this, statusMessage_, scanCompletionMessage(formattedBytes(cleanableBytes(active)), active),
               &CleanerStore::statusMessageChanged);
    }
    // Comes last so that it wins over the completion text.
    if (kept && kept->generation == generation)
        assign(this, statusMessage_, kept->message, &CleanerStore::statusMessageChanged);
}

void CleanerStore::endCancelledScan(uint64_t generation)
{
    if (generation == scanGeneration_)
        finishCancelledScan();
}

void CleanerStore::failScan(uint64_t generation, const QString& description)
{
    if (generation != scanGeneration_)
        return;
    assign(this, scanProgress_, 0.0, &CleanerStore::scanProgressChanged);
    assign(this, scanStage_, QString(), &CleanerStore::scanStageChanged);
    assign(this, isScanning_, false, &CleanerStore::isScanningChanged);
    forgetScanTasks();
    // The failure text is the one to show, so a message held for this scan's completion is
    // dropped.
    keptStatus_.reset();
    assign(this, statusMessage_, L::tr(QStringLiteral("扫描失败：%@"), {description}),
           &CleanerStore::statusMessageChanged);
}

void CleanerStore::invalidateCurrentScan()
{
    // From here on whatever the task posts carries an old number and is ignored, its ending
    // included. That is why isScanning_ is cleared here and not left to the task.
    ++scanGeneration_;
    keptStatus_.reset();
    if (scanStop_)
        scanStop_->request_stop();
    assign(this, isScanning_, false, &CleanerStore::isScanningChanged);
    forgetScanTasks();
}

void CleanerStore::finishCancelledScan()
{
    assign(this, scanProgress_, 0.0, &CleanerStore::scanProgressChanged);
    assign(this, scanStage_, QString(), &CleanerStore::scanStageChanged);
    assign(this, isScanning_, false, &CleanerStore::isScanningChanged);
    forgetScanTasks();
    assign(this, statusMessage_, L::tr(QStringLiteral("扫描已取消。")), &CleanerStore::statusMessageChanged);
}

void CleanerStore::forgetScanTasks()
{
    scanStop_.reset();
}

QString CleanerStore::scanCompletionMessage(const QString& cleanable, CleanerModule module) const
{
    const QString message = shown_->results.cleanupItems.empty()
                                ? L::tr(QStringLiteral("未发现可处理项目"))
                                : L::tr(QStringLiteral("扫描完成，发现 %@ 可清理空间"), {cleanable});
    if (permissionLimitations(module).empty())
        return message;
    // The finished message becomes the argument of a second template, which adds the note on
    // missing permissions.
    return L::tr(QStringLiteral("%@。部分权限未开启，结果可能不完整。"), {message});
}

// Cleaning and login items.

void CleanerStore::cleanSelected(CleanerModule module)
{
    // The items are copied when the clean starts, so ticks changed while it runs do not alter what
    // is cleaned.
    std::vector<CleanupItem> items = selectedItems(module);
    if (items.empty() || isCleaning_)
        return;
    assign(this, isCleaning_, true, &CleanerStore::isCleaningChanged);
    assign(this, statusMessage_, L::tr(QStringLiteral("正在清理选中项目...")),
           &CleanerStore::statusMessageChanged);
    // Remembered so that rescanAfterChange() can tell whether the user has moved to another page
    // by the time the work ends.
    const CleanerModule startedOn = activeModule_;
    // The token is not handed on: a clean that has begun is carried through.
    auto work = [clean = engine_.clean, relay = relay_, items = std::move(items), module,
                 startedOn](std::stop_token) {
        CleanupReport report = clean(items);
        relay->post([report = std::move(report), module, startedOn](CleanerStore& store) {
            store.finishClean(report, module, startedOn);
        });
    };
    if (!launcher_->start(std::move(work)))
        refuseChange();
}

void CleanerStore::finishClean(const CleanupReport& report, CleanerModule module, CleanerModule startedOn)
{
    CleanupReport kept = report;
    kept.module = module;
    assign(this, latestReport_, std::move(kept), &CleanerStore::latestReportChanged);
    // Cleared before the rescan begins, so the store is not marked as cleaning and scanning for
    // the same job.
    assign(this, isCleaning_, false, &CleanerStore::isCleaningChanged);
    assign(this, statusMessage_, report.message(), &CleanerStore::statusMessageChanged);
    // No message is held: the rescan's texts replace the report's status line, while the report
    // itself stays because the rescan does not clear it.
    rescanAfterChange(module, startedOn, std::nullopt);
}

void CleanerStore::setStartupItem(const StartupItem& item, bool enabled)
{
    if (isScanning_ || isCleaning_)
        return;
    // A startup change borrows the cleaning flag, so it and a clean keep each other out.
    assign(this, isCleaning_, true, &CleanerStore::isCleaningChanged);
    assign(this, statusMessage_,
           enabled ? L::tr(QStringLiteral("正在恢复 %@ 的启动项..."), {item.name})
                   : L::tr(QStringLiteral("正在禁用 %@ 的启动项..."), {item.name}),
           &CleanerStore::statusMessageChanged);
    const CleanerModule startedOn = activeModule_;
    auto change = enabled ? engine_.enableStartupItem : engine_.disableStartupItem;
    auto work = [change = std::move(change), relay = relay_, item, startedOn](std::stop_token) {
        StartupActionResult result = change(item);
        relay->post([result = std::move(result), startedOn](CleanerStore& store) {
            store.finishStartupChange(result, startedOn);
        });
    };
    if (!launcher_->start(std::move(work)))
        refuseChange();
}

void CleanerStore::refuseChange()
{
    // Nothing was changed, so there is nothing to rescan; the text says why and that a retry may work.
    assign(this, isCleaning_, false, &CleanerStore::isCleaningChanged);
    assign(this, statusMessage_, threadRefusedText(), &CleanerStore::statusMessageChanged);
}

QString CleanerStore::threadRefusedText()
{
    return L::tr(QStringLiteral("系统拒绝创建新线程，请稍后重试。"));
}

void CleanerStore::quitApplication(const MemoryApp& app)
{
    // The engine may come without this function, and then the request does nothing. isCleaning_ is
    // not touched, so several quits can be under way together.
    if (!engine_.quitApplication)
        return;
    auto work = [quit = engine_.quitApplication, relay = relay_, app](std::stop_token) {
        QString message = quit(app);
        relay->post([message = std::move(message)](CleanerStore& store) { store.finishQuit(message); });
    };
    if (!launcher_->start(std::move(work)))
        assign(this, statusMessage_, threadRefusedText(), &CleanerStore::statusMessageChanged);
}

void CleanerStore::finishQuit(const QString& message)
{
    assign(this, statusMessage_, message, &CleanerStore::statusMessageChanged);
    // Neither kept nor cancelled: each quit schedules its own rescan, which looks at the store when it
    // fires; a store that is gone by then takes its timer with it.
    QTimer::singleShot(quitRescanDelay_, this, [this] {
        // When the page has changed or the store is busy, the rescan is skipped, not put off.
        if (activeModule_ != CleanerModule::memoryOptimization || isScanning_ || isCleaning_)
            return;
        scan(CleanerModule::memoryOptimization, true);
    });
}

void CleanerStore::finishStartupChange(const StartupActionResult& result, CleanerModule startedOn)
{
    assign(this, isCleaning_, false, &CleanerStore::isCleaningChanged);
    assign(this, statusMessage_, result.message, &CleanerStore::statusMessageChanged);
    // A failure would otherwise vanish under the rescan's texts at once.
    rescanAfterChange(CleanerModule::performance, startedOn,
                      result.succeeded ? std::nullopt : std::optional<QString>(result.message));
}

void CleanerStore::rescanAfterChange(CleanerModule module, CleanerModule startedOn,
                                     std::optional<QString> keptMessage)
{
    // A user who went to another page meanwhile stays there; the rescan only refreshes the cache.
    const bool switchesPage = activeModule_ == startedOn;
    // The message is stored after startScan() because that call clears keptStatus_ and raises the
    // generation: from 7 it goes to 8, and 8 is what completeScan() will compare. If no scan
    // starts, nothing is held.
    if (startScan(module, false, switchesPage) && keptMessage)
        keptStatus_ = KeptStatus{scanGeneration_, std::move(*keptMessage)};
}
