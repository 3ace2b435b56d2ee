#include "engine/Localization.h"
#include "engine/Measuring.h"
#include "engine/PathCover.h"
#include "engine/ScanRules.h"
#include "platform/Allocator.h"
#include "platform/Cancellation.h"
#include "platform/DirectoryWalker.h"
#include "platform/FolderDescriptor.h"
#include "platform/RealPaths.h"
#include "platform/Services.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>
#include <thread>

namespace CleanerService {

CleanupTarget target(const std::filesystem::path& given, std::optional<PathStats> measured)
{
    // Handed out in its real folder, so that acting on it later never needs to follow a link.
    const std::filesystem::path url = platform::realLocation(given).value_or(given);
    const PathStats sums = measured ? *measured : stats(url);
    CleanupTarget result;
    result.id = newIdentifier();
    result.url = url;
    // One lstat for the identity, the date and the icon, so they describe the same file; a path too long
    // for a plain lstat is read through its folders.
    const auto status = platform::entryStatus(url);
    result.identity = status ? std::optional(status->identity()) : platform::identityOf(url);
    const std::string standardized = detail::standardizedPath(url);
    const std::filesystem::path clean(standardized);
    const std::string name = clean.filename().native();
    result.name = detail::displayText(name.empty() ? url.native() : name);
    result.location = displayPath(clean.parent_path());
    result.bytes = sums.bytes;
    result.files = sums.files;
    if (status)
        result.modifiedAt = detail::modificationTime(*status);
    result.modified = relativeDate(result.modifiedAt);
    result.symbol = detail::symbolFor(clean.filename().native(), [&status] { return status; });
    return result;
}

namespace {

// Gives the allocator's free pages back to the system. What the walk's threads keep and free lies in
// their own arenas, which the targets made on this thread never reuse: given back, it no longer adds to
// the targets at the scan's peak.
void returnFreedPages()
{
    platform::returnFreedMemory();
}

// Targets made between two returns of what the walk's threads, and the walks beside this one, have
// freed: what is held beside the targets stays under a megabyte or two.
constexpr size_t targetsPerReturn = 8192;

// The folder holding a run of roots, resolved and opened from "/" once for the whole run: a listing
// hands over many entries of one folder in a row, and resolving and reopening the folder for each
// entry would take most of the scan. What is read through it equals what the per-path calls read
// (realLocation, pathExists, entryStatus, identityOf) for an entry whose path the system takes in one
// call; anything else is left to those calls.
class HoldingFolder
{
public:
    // Moves to the folder holding path and gives the entry's name in it. False when the entry is to be
    // looked at through its path: no plain name at the end, a folder that cannot be resolved or opened
    // without a link, or a path too long for one call.
    bool enter(const std::string& path, std::string& name)
    {
        if (path.empty() || path.back() == '/' || path.size() >= PATH_MAX)
            return false;
        const size_t slash = path.rfind('/');
        name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (name == "." || name == "..")
            return false;
        size_t end = slash == std::string::npos ? 0 : slash;
        while (end > 0 && path[end - 1] == '/')
            --end;
        const std::string parent = slash == std::string::npos ? std::string(".")
                                   : end == 0                 ? std::string("/")
                                                              : path.substr(0, end);
        if (!entered_ || parent != given_) {
            entered_ = true;
            given_ = parent;
            real_.clear();
            location_.reset();
            descriptor_.reset();
            if (const auto real = platform::resolvedFolder(parent)) {
                real_ = real->native();
                if (platform::openFolderFromRoot(*real, descriptor_))
                    descriptor_.reset();
            }
        }
        return descriptor_.isOpen() && real_.size() + 1 + name.size() < PATH_MAX;
    }

    int descriptor() const { return descriptor_.get(); }

    // The entry's path in the resolved folder, sized to fit: it is kept as the target's url.
    std::string pathOf(const std::string& name) const
    {
        std::string path;
        path.reserve(real_.size() + 1 + name.size());
        path.append(real_);
        if (real_ != "/")
            path.push_back('/');
        return path.append(name);
    }

    // displayPath of the folder, made once for the run.
    const QString& location()
    {
        if (!location_)
            location_ = displayPath(std::filesystem::path(real_));
        return *location_;
    }

private:
    bool entered_ = false;
    std::string given_; // the folder as the last root wrote it
    std::string real_;
    platform::FolderDescriptor descriptor_;
    std::optional<QString> location_;
};

// What an item's root still needs once its target is made: for a root read through its holding
// folder, the type lstat gave; for one looked at through its path, which standardized path it has.
struct Pending
{
    static constexpr uint32_t listed = UINT32_MAX;
    uint32_t standardized = listed; // index into the standardized paths of roots read through their path
    platform::EntryType type = platform::EntryType::other;

    bool isListed() const { return standardized == listed; }
};

// Makes result the target of an entry read through the folder holding it: what target() gives for it,
// from the one lstat already made. result is a fresh target, filled where it lies.
void fillListedTarget(CleanupTarget& result, std::string path, std::string_view name, const QString& location,
                      const platform::EntryStatus& status, const detail::DateSetting& dates)
{
    result.id = newIdentifier();
    result.url = CompactPath(std::move(path));
    result.identity = status.identity();
    result.name = detail::displayText(name);
    result.location = location;
    result.bytes = status.type == platform::EntryType::regular ? status.allocatedBytes : 0;
    result.files = status.type == platform::EntryType::regular ? 1 : 0;
    result.modifiedAt = detail::modificationTime(status);
    result.modified = detail::relativeDate(result.modifiedAt, dates);
    result.symbol = detail::symbolFor(name, [&status] { return status; });
}

// What a walk's thread hands over of one entry of a listing, kept until its target is made.
struct Listed
{
    platform::EntryStatus status;
    uint32_t position;  // place in the listing
    uint32_t text;      // which of the thread's texts holds the name
    uint32_t nameStart; // in that text
    uint32_t nameLength;
    bool examined;
};

// The entries one of the walk's threads met, in the order it met them. They and their names are kept in
// blocks big enough to be mapped on their own, and each block is freed as soon as the targets of all its
// entries are made: its memory leaves the process at once, and what is held beside the targets stays
// small however big the listing.
class Found
{
public:
    // Blocks of 256 KiB and more are mapped on their own (platform/Allocator.cpp).
    static constexpr size_t entriesPerChunk = 4096;
    static constexpr size_t bytesPerText = 256 * 1024; // a few tens of thousands of names

    void add(const platform::EntryStatus* status, uint32_t position, std::string_view name)
    {
        if (size_ % entriesPerChunk == 0) {
            chunks_.emplace_back().reserve(entriesPerChunk);
            chunkLeft_.push_back(0);
        }
        if (texts_.empty() || texts_.back().text.size() + name.size() > bytesPerText) {
            texts_.emplace_back().text.reserve(std::max(bytesPerText, name.size()));
        }
        Text& text = texts_.back();
        chunks_.back().push_back({status ? *status : platform::EntryStatus{}, position,
                                  uint32_t(texts_.size() - 1), uint32_t(text.text.size()),
                                  uint32_t(name.size()), status != nullptr});
        text.text.append(name);
        ++text.left;
        ++chunkLeft_.back();
        ++size_;
    }

    size_t size() const { return size_; }
    const Listed& entry(size_t at) const { return chunks_[at / entriesPerChunk][at % entriesPerChunk]; }
    std::string_view nameOf(const Listed& entry) const
    {
        return std::string_view(texts_[entry.text].text).substr(entry.nameStart, entry.nameLength);
    }

    // The entry's target is made: its block, and its name's, go once nothing else in them is needed.
    // Swapped out, as assigning an empty one would keep the memory.
    void taken(size_t at)
    {
        const size_t chunk = at / entriesPerChunk;
        if (Text& text = texts_[entry(at).text]; --text.left == 0)
            std::string().swap(text.text);
        if (--chunkLeft_[chunk] == 0)
            std::vector<Listed>().swap(chunks_[chunk]);
    }

private:
    struct Text
    {
        std::string text;
        size_t left = 0; // names whose targets are still to be made
    };

    std::vector<std::vector<Listed>> chunks_;
    std::vector<size_t> chunkLeft_; // entries of each chunk whose targets are still to be made
    std::vector<Text> texts_;
    size_t size_ = 0;
};

static_assert(Found::entriesPerChunk * sizeof(Listed) >= Found::bytesPerText);

// Entries of one thread whose places only grow, from at to end.
struct Run
{
    Found* found;
    size_t at;
    size_t end;

    const Listed& front() const { return found->entry(at); }
};

// The item's figures, texts and flags around its finished targets.
CleanupItem itemOf(CleanerModule module, const QString& title, const QString& description,
                   std::vector<CleanupTarget> targets, const QString& symbol, Tint tint, CleanupRisk risk,
                   ItemOptions options)
{
    CleanupItem item;
    item.id = newIdentifier();
    item.module = module;
    item.title = title;
    item.bytes = 0;
    item.files = 0;
    for (const auto& made : targets) {
        item.bytes += made.bytes;
        item.files += made.files;
    }
    const bool any = !targets.empty();
    const bool ticked = options.cleanable && options.selected && risk == CleanupRisk::safe;
    item.targets = TargetList(std::move(targets), ticked);
    item.description = any ? description : L::tr(QStringLiteral("%@；未发现可处理项目"), {description});
    item.symbol = symbol;
    item.tint = tint;
    item.risk = options.cleanable ? risk : CleanupRisk::previewOnly;
    item.isCleanable = options.cleanable && any;
    item.isSelected = any && ticked;
    return item;
}

} // namespace

CleanupItem categoryItem(CleanerModule module, const QString& title, const QString& description,
                         const std::vector<std::filesystem::path>& roots, const QString& symbol, Tint tint,
                         CleanupRisk risk, ItemOptions options)
{
    std::vector<std::string> texts;
    texts.reserve(roots.size());
    for (const auto& root : roots)
        texts.push_back(root.native());
    return detail::categoryItemOfTexts(module, title, description, std::move(texts), symbol, tint, risk,
                                       options);
}

CleanupItem detail::categoryItemOfTexts(CleanerModule module, const QString& title,
                                        const QString& description, std::vector<std::string> roots,
                                        const QString& symbol, Tint tint, CleanupRisk risk,
                                        ItemOptions options)
{
    // Targets are made as the roots are read, so that at no point a second copy of every path is held.
    std::vector<CleanupTarget> targets;
    std::vector<Pending> pending;
    targets.reserve(roots.size());
    pending.reserve(roots.size());
    std::vector<std::string> standardized; // of the roots read through their path
    HoldingFolder folder;
    std::string name;
    const auto dates = detail::DateSetting::current();
    for (auto& text : roots) {
        Pending root;
        if (folder.enter(text, name)) {
            const auto status = platform::entryStatusAt(folder.descriptor(), name);
            if (!status || (status->type == platform::EntryType::symlink &&
                            !platform::pathExistsAt(folder.descriptor(), name)))
                continue;
            root.type = status->type;
            fillListedTarget(targets.emplace_back(), folder.pathOf(name), name, folder.location(), *status,
                             dates);
        } else {
            const std::filesystem::path path(text);
            if (!platform::pathExists(path))
                continue;
            const std::filesystem::path real = platform::realLocation(path).value_or(path);
            CleanupTarget placeholder{};
            placeholder.url = real;
            root.standardized = uint32_t(standardized.size());
            standardized.push_back(detail::standardizedPath(real));
            targets.push_back(std::move(placeholder));
        }
        std::string().swap(text); // its memory goes to the targets; assigning an empty one would keep it
        pending.push_back(root);
    }
    std::vector<std::string>().swap(roots);
    const auto keyOf = [&](size_t i) -> const std::string& {
        return pending[i].isListed() ? targets[i].url.native() : standardized[pending[i].standardized];
    };

    // A root inside another root of the same item (or named twice) would count its files twice and be
    // cleaned twice: keep only the outermost, first-named one.
    {
        std::vector<std::string_view> keys;
        keys.reserve(targets.size());
        for (size_t i = 0; i < targets.size(); ++i)
            keys.push_back(keyOf(i));
        const PathCover cover(keys);
        size_t kept = 0;
        for (size_t i = 0; i < targets.size(); ++i) {
            if (cover.isCovered(i))
                continue;
            if (kept != i) {
                targets[kept] = std::move(targets[i]);
                pending[kept] = pending[i];
            }
            ++kept;
        }
        targets.erase(targets.begin() + std::ptrdiff_t(kept), targets.end());
        pending.erase(pending.begin() + std::ptrdiff_t(kept), pending.end());
    }

    // Folders are measured in one walk; a listed root's other sums came with its lstat. Only the roots
    // still to be measured are passed on.
    std::vector<size_t> unmeasured;
    std::vector<std::optional<platform::EntryStatus>> statuses;
    for (size_t i = 0; i < targets.size(); ++i) {
        if (pending[i].isListed() && pending[i].type != platform::EntryType::directory)
            continue;
        unmeasured.push_back(i);
        if (pending[i].isListed())
            statuses.push_back(platform::EntryStatus{platform::EntryType::directory});
        else if (const std::filesystem::path url = targets[i].url.path(); platform::pathExists(url))
            statuses.push_back(platform::entryStatus(url));
        else
            statuses.emplace_back();
    }
    const std::vector<PathStats> measured =
        detail::sumsOf(statuses, [&](size_t i) { return keyOf(unmeasured[i]); }, {});

    for (size_t j = 0; j < unmeasured.size(); ++j) {
        const size_t i = unmeasured[j];
        if (pending[i].isListed()) {
            targets[i].bytes = measured[j].bytes;
            targets[i].files = measured[j].files;
        } else {
            targets[i] = target(targets[i].url.path(), measured[j]);
        }
    }
    return itemOf(module, title, description, std::move(targets), symbol, tint, risk, options);
}

std::optional<detail::FolderItem> detail::folderItem(CleanerModule module, const QString& title,
                                                     const QString& description,
                                                     const std::filesystem::path& folder, bool includeHidden,
                                                     const QString& symbol, Tint tint, CleanupRisk risk,
                                                     ItemOptions options)
{
    // A linked folder is listed where it leads, so that its entries lie in real folders.
    const auto real = platform::resolvedFolder(folder);
    if (!real)
        return std::nullopt;
    // What earlier walks freed in the threads' arenas would otherwise sit under this item's targets.
    returnFreedPages();

    // The listing and each entry's lstat come from one walk that goes no deeper, so the examining is
    // spread over the walk's threads; each entry keeps its place in the listing.
    std::vector<Found> perWorker(static_cast<size_t>(platform::walkWorkers()));
    platform::WalkOptions walk;
    walk.includeHidden = includeHidden;
    walk.statEveryEntry = true;
    walk.threads = 0;
    const platform::WalkResult walked =
        platform::walkTree(*real, walk, [&](const platform::WalkEntry& entry) {
            perWorker[size_t(entry.worker)].add(entry.status, entry.order.size() > 1 ? entry.order[1] : 0,
                                                entry.name);
            return platform::WalkAction::skipDescendants;
        });
    if (walked == platform::WalkResult::notWalked)
        return std::nullopt;

    const std::string prefix = real->native() == "/" ? real->native() : real->native() + '/';
    const auto pathOf = [&prefix](std::string_view name) {
        // Sized to fit: the text is kept as the target's url.
        std::string path;
        path.reserve(prefix.size() + name.size());
        path.append(prefix).append(name);
        return path;
    };
    // Each thread's entries in runs of places that only grow, as the thread met them: the targets are
    // made from the runs' fronts in turn, in listing order.
    std::vector<Run> runs;
    size_t listed = 0;
    std::vector<std::pair<uint32_t, std::string>> folders; // place in the listing and path
    for (Found& found : perWorker) {
        for (size_t at = 0; at < found.size(); ++at) {
            const Listed& entry = found.entry(at);
            if (at == 0 || entry.position < found.entry(at - 1).position)
                runs.push_back({&found, at, at});
            ++runs.back().end;
            if (entry.examined && entry.status.type == platform::EntryType::directory)
                folders.emplace_back(entry.position, pathOf(found.nameOf(entry)));
        }
        listed += found.size();
    }
    std::sort(folders.begin(), folders.end());
    std::vector<CleanupTarget> targets;
    targets.reserve(listed);

    // Folders are measured in one walk, on a thread of its own beside the making of the targets where
    // one can be started, and their sums written in once both are done.
    std::vector<PathStats> measured;
    std::exception_ptr measureFailed;
    const auto measure = [&folders, &measured, &measureFailed, token = platform::currentStopToken()] {
        const platform::CancellationScope scope(token);
        try {
            const std::vector<std::optional<platform::EntryStatus>> statuses(
                folders.size(), platform::EntryStatus{platform::EntryType::directory});
            measured = detail::sumsOf(statuses, [&](size_t i) { return folders[i].second; }, {});
        } catch (...) {
            measureFailed = std::current_exception();
        }
    };
    std::optional<std::jthread> measuring;
    if (!folders.empty())
        measuring = platform::services().startThread([&measure](std::stop_token) { measure(); });
    if (!measuring)
        measure();

    // The run holding the next entry in listing order. Places are never shared, so an entry that
    // follows the last one taken without a gap is the next whichever run holds it: mostly one run goes
    // on, and the others are looked at only where it stops.
    Run* last = nullptr;
    uint32_t lastPosition = 0;
    const auto next = [&]() -> Run* {
        if (last && last->at < last->end && last->front().position == lastPosition + 1)
            return last;
        Run* first = nullptr;
        for (Run& run : runs) {
            if (run.at < run.end && (!first || run.front().position < first->front().position))
                first = &run;
        }
        return first;
    };
    const QString location = displayPath(*real);
    const auto dates = detail::DateSetting::current();
    std::vector<size_t> folderTargets; // the targets of folders, in the order of folders
    folderTargets.reserve(folders.size());
    size_t nextFolder = 0; // of folders, met in the same order
    while (Run* run = next()) {
        const Listed& entry = run->front();
        last = run;
        lastPosition = entry.position;
        // As categoryItem: what cannot be looked at, or is a link that leads nowhere, is no root.
        const std::string_view name = run->found->nameOf(entry);
        std::string path = pathOf(name);
        const bool kept = entry.examined &&
                          (entry.status.type != platform::EntryType::symlink || platform::pathExists(path));
        if (kept) {
            fillListedTarget(targets.emplace_back(), std::move(path), name, location, entry.status, dates);
            if (nextFolder < folders.size() && folders[nextFolder].first == entry.position) {
                folderTargets.push_back(targets.size() - 1);
                ++nextFolder;
            }
            if (targets.size() % targetsPerReturn == 0)
                returnFreedPages();
        }
        run->found->taken(run->at++);
    }
    if (measuring)
        measuring->join();
    if (measureFailed)
        std::rethrow_exception(measureFailed);
    for (size_t j = 0; j < folderTargets.size(); ++j) {
        targets[folderTargets[j]].bytes = measured[j].bytes;
        targets[folderTargets[j]].files = measured[j].files;
    }
    perWorker = {};
    folders = {};
    returnFreedPages();
    return FolderItem{itemOf(module, title, description, std::move(targets), symbol, tint, risk, options),
                      listed};
}

} // namespace CleanerService
