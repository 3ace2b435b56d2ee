#include "engine/Measuring.h"

#include "engine/Localization.h"
#include "engine/ScanRules.h"
#include "platform/Cancellation.h"
#include "platform/DirectoryWalker.h"
#include "platform/FolderDescriptor.h"
#include "platform/RealPaths.h"
#include "platform/Services.h"

#include <QTimeZone>
#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>
#include <unordered_set>

namespace CleanerService {
namespace detail {

bool isStandardized(std::string_view path)
{
    if (path.empty() || (path.size() > 1 && path.back() == '/'))
        return false;
    size_t start = path.front() == '/' ? 1 : 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view component = path.substr(start, end - start);
        if ((component.empty() && path.size() > 1) || component == "." || component == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::string standardizedPath(const std::filesystem::path& url)
{
    // Most paths are written plainly already; those skip the lexical normalisation, which would
    // otherwise take most of the time here.
    if (isStandardized(url.native()))
        return url.native();
    std::string text = url.lexically_normal().native();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

bool liesInTrash(std::string_view standardized)
{
    return standardized.find("/.Trash/") != std::string_view::npos ||
           standardized.find("/.Trashes/") != std::string_view::npos;
}

bool skipsDuringDeepScan(std::string_view standardized, std::string_view name, bool trashRules)
{
    if (name == "node_modules" || name == ".git")
        return true;
    if (standardized.find("/Library/Mobile Documents/") != std::string_view::npos ||
        standardized.find("/Library/CloudStorage/") != std::string_view::npos)
        return true;
    return trashRules && liesInTrash(standardized);
}

std::vector<std::filesystem::path> visibleEntries(const std::filesystem::path& folder)
{
    // A linked folder is listed where it leads, so that its entries lie in real folders.
    const auto real = platform::resolvedFolder(folder);
    if (!real)
        return {};
    std::vector<std::filesystem::path> paths;
    if (auto listed = platform::listPaths(*real)) {
        paths.reserve(listed->size());
        for (auto& path : *listed)
            paths.emplace_back(std::move(path));
    }
    return paths;
}

QDateTime modificationTime(const platform::EntryStatus& status)
{
    return QDateTime::fromMSecsSinceEpoch(
        status.modifiedSeconds * 1000 + status.modifiedNanoseconds / 1000000, Qt::UTC);
}

} // namespace detail

namespace {

QString displayText(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

// now in local time. Each conversion reads the system's time zone again, and the clock's milliseconds
// stay the same over hundreds of targets: the last one is kept per thread.
QDateTime localNow(const QDateTime& now)
{
    thread_local std::optional<std::pair<QDateTime, QDateTime>> last; // as given, in local time
    if (!last || last->first != now) // the same instant gives the same local time
        last.emplace(now, now.toLocalTime());
    return last->second;
}

// Largest calendar unit that fits the distance between now and date, with the signed count in it.
std::pair<URelativeDateTimeUnit, double> relativeUnit(const QDateTime& date, const QDateTime& now)
{
    const qint64 seconds = now.secsTo(date); // positive for the future
    const qint64 distance = seconds < 0 ? -seconds : seconds;
    if (distance < 60)
        return {UDAT_REL_UNIT_SECOND, double(seconds)};
    if (distance < 3600)
        return {UDAT_REL_UNIT_MINUTE, double(seconds / 60)};
    if (distance < 86400)
        return {UDAT_REL_UNIT_HOUR, double(seconds / 3600)};

    // Whole calendar months between the two, counted in local time from the earlier one.
    const QDateTime earlier = seconds < 0 ? date.toLocalTime() : localNow(now);
    const QDateTime later = seconds < 0 ? localNow(now) : date.toLocalTime();
    int months =
        (later.date().year() - earlier.date().year()) * 12 + later.date().month() - earlier.date().month();
    if (months > 0 && earlier.addMonths(months) > later)
        --months;
    const double sign = seconds < 0 ? -1.0 : 1.0;
    if (months >= 12)
        return {UDAT_REL_UNIT_YEAR, sign * (months / 12)};
    if (months >= 1)
        return {UDAT_REL_UNIT_MONTH, sign * months};
    const qint64 days = distance / 86400;
    if (days >= 7)
        return {UDAT_REL_UNIT_WEEK, sign * double(days / 7)};
    return {UDAT_REL_UNIT_DAY, sign * double(days)};
}

// Building a formatter loads locale data, which costs far more than formatting; one per thread and
// language gives the same text as a fresh one per call.
icu::RelativeDateTimeFormatter* formatterFor(AppLanguage language)
{
    thread_local std::array<std::unique_ptr<icu::RelativeDateTimeFormatter>, 2> formatters;
    auto& slot = formatters[language == AppLanguage::english ? 0 : 1];
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale locale =
            icu::Locale::forLanguageTag(language == AppLanguage::english ? "en" : "zh-Hans", status);
        if (U_FAILURE(status))
            return nullptr;
        auto formatter = std::make_unique<icu::RelativeDateTimeFormatter>(
            locale, nullptr, UDAT_STYLE_SHORT, UDISPCTX_CAPITALIZATION_NONE, status);
        if (U_FAILURE(status))
            return nullptr;
        slot = std::move(formatter);
    }
    return slot.get();
}

// Formatting is the costly part of a relative date and a scan meets the same few texts over and over
// ("3 hours ago" for a whole trash emptied into at once): each text is kept per thread once made.
std::optional<QString> formattedRelative(AppLanguage language, URelativeDateTimeUnit unit, double offset)
{
    thread_local std::map<std::tuple<int, int, double, bool>, QString> made;
    const auto key = std::make_tuple(int(language), int(unit), offset, std::signbit(offset));
    if (const auto found = made.find(key); found != made.end())
        return found->second;
    icu::RelativeDateTimeFormatter* formatter = formatterFor(language);
    if (!formatter)
        return std::nullopt;
    icu::UnicodeString text;
    UErrorCode status = U_ZERO_ERROR;
    formatter->formatNumeric(offset, unit, text, status);
    if (U_FAILURE(status))
        return std::nullopt;
    if (made.size() >= 4096)
        made.clear();
    return made.emplace(key, QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length()))
        .first->second;
}

// The icon of an entry from its name's extension, else from what lstat said of it.
QString symbolFor(const std::filesystem::path& name,
                  const std::function<std::optional<platform::EntryStatus>()>& status)
{
    std::string extension = name.extension().native();
    if (!extension.empty())
        extension.erase(0, 1);
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "app")
        return QStringLiteral("app.dashed");
    if (extension == "zip" || extension == "xip" || extension == "7z" || extension == "rar")
        return QStringLiteral("doc.zipper");
    if (extension == "dmg" || extension == "iso")
        return QStringLiteral("opticaldiscdrive");
    if (extension == "pkg")
        return QStringLiteral("shippingbox");
    if (extension == "mov" || extension == "mp4" || extension == "m4v")
        return QStringLiteral("film");
    if (extension == "jpg" || extension == "jpeg" || extension == "png" || extension == "heic" ||
        extension == "psd")
        return QStringLiteral("photo");
    const auto found = status();
    return found && found->type == platform::EntryType::directory ? QStringLiteral("folder")
                                                                  : QStringLiteral("doc");
}

// Sums for roots whose lstat is known (nothing for a missing one); folderOf gives a folder root's
// standardized path, the one its walk starts from.
std::vector<PathStats> sumsOf(const std::vector<std::optional<platform::EntryStatus>>& statuses,
                              const std::function<std::string(size_t)>& folderOf,
                              const std::function<void(int64_t entry)>& probe)
{
    std::vector<PathStats> results(statuses.size());
    std::vector<std::filesystem::path> folders; // the roots of the one walk, in the order of urls
    std::vector<size_t> slotOf;                 // which result each walked root fills
    std::vector<char> trashRules;
    for (size_t i = 0; i < statuses.size(); ++i) {
        const auto& status = statuses[i];
        if (!status)
            continue;
        if (status->type == platform::EntryType::regular)
            results[i] = {status->allocatedBytes, 1};
        if (status->type != platform::EntryType::directory)
            continue;
        std::string standardized = folderOf(i);
        trashRules.push_back(!detail::liesInTrash(standardized));
        folders.emplace_back(std::move(standardized));
        slotOf.push_back(i);
    }
    if (folders.empty())
        return results;

    // Sums per worker thread and root, added up after the walk: integers, so the order of adding
    // does not matter and the totals equal a single thread's. Each thread's row starts a cache line
    // away from the next, so threads do not write into one line.
    const size_t stride = folders.size() + 64 / sizeof(PathStats);
    std::vector<PathStats> sums(size_t(platform::walkWorkers()) * stride);
    int64_t entries = 0;
    platform::WalkOptions options;
    options.threads = probe ? 1 : 0; // a probe counts entries in the one sequential order
    platform::walkTrees(folders, options, [&](const platform::WalkEntry& entry) {
        if (probe)
            probe(++entries);
        if (detail::skipsDuringDeepScan(detail::walkedPathToTest(entry), entry.name,
                                        trashRules[size_t(entry.root)]))
            return platform::WalkAction::skipDescendants;
        if (entry.type == platform::EntryType::regular && entry.status) {
            PathStats& sum = sums[size_t(entry.worker) * stride + size_t(entry.root)];
            sum.bytes += entry.status->allocatedBytes;
            sum.files += 1;
        }
        return platform::WalkAction::proceed;
    });
    for (size_t worker = 0; worker < sums.size() / stride; ++worker) {
        for (size_t root = 0; root < folders.size(); ++root) {
            results[slotOf[root]].bytes += sums[worker * stride + root].bytes;
            results[slotOf[root]].files += sums[worker * stride + root].files;
        }
    }
    return results;
}

} // namespace

std::vector<PathStats> detail::statsOfAll(const std::vector<std::filesystem::path>& urls,
                                          const std::function<void(int64_t entry)>& probe)
{
    std::vector<std::optional<platform::EntryStatus>> statuses(urls.size());
    for (size_t i = 0; i < urls.size(); ++i) {
        if (platform::pathExists(urls[i]))
            statuses[i] = platform::entryStatus(urls[i]);
    }
    return sumsOf(
        statuses, [&urls](size_t i) { return detail::standardizedPath(urls[i]); }, probe);
}

PathStats detail::statsProbed(const std::filesystem::path& url,
                              const std::function<void(int64_t entry)>& probe)
{
    return statsOfAll({url}, probe).front();
}

PathStats stats(const std::filesystem::path& url)
{
    return detail::statsOfAll({url}, {}).front();
}

std::vector<PathStats> stats(const std::vector<std::filesystem::path>& urls)
{
    return detail::statsOfAll(urls, {});
}

bool shouldSkipDuringDeepScan(const std::filesystem::path& url)
{
    const std::string standardized = detail::standardizedPath(url);
    return detail::skipsDuringDeepScan(standardized, std::filesystem::path(standardized).filename().native());
}

CleanupTarget target(const std::filesystem::path& given, std::optional<PathStats> measured, bool selected)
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
    result.name = displayText(name.empty() ? url.native() : name);
    result.location = displayPath(clean.parent_path());
    result.bytes = sums.bytes;
    result.files = sums.files;
    if (status)
        result.modifiedAt = detail::modificationTime(*status);
    result.modified = relativeDate(result.modifiedAt);
    result.symbol = symbolFor(clean.filename(), [&status] { return status; });
    result.isSelected = selected;
    return result;
}

namespace {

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

    // The entry's path in the resolved folder.
    std::string pathOf(const std::string& name) const
    {
        return real_ == "/" ? real_ + name : real_ + '/' + name;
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

// The target of an entry read through its holding folder: what target() gives for it, from the one
// lstat already made.
CleanupTarget listedTarget(HoldingFolder& folder, const std::string& name,
                           const platform::EntryStatus& status, bool selected)
{
    CleanupTarget result;
    result.id = newIdentifier();
    result.url = std::filesystem::path(folder.pathOf(name));
    result.identity = status.identity();
    result.name = displayText(name);
    result.location = folder.location();
    result.bytes = status.type == platform::EntryType::regular ? status.allocatedBytes : 0;
    result.files = status.type == platform::EntryType::regular ? 1 : 0;
    result.modifiedAt = detail::modificationTime(status);
    result.modified = relativeDate(result.modifiedAt);
    result.symbol = symbolFor(std::filesystem::path(name), [&status] { return status; });
    result.isSelected = selected;
    return result;
}

// The folder a standardized path lies in, as far as enclosing paths go: parent_path(), with "/" left
// out unless rootEncloses.
std::optional<std::string_view> enclosingFolder(std::string_view standardized, bool rootEncloses)
{
    const size_t slash = standardized.rfind('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    if (slash == 0)
        return rootEncloses && standardized.size() > 1 ? std::optional(standardized.substr(0, 1))
                                                       : std::nullopt;
    return standardized.substr(0, slash);
}

} // namespace

// Linear apart from sorting hashes: the ancestors worth looking up are those of the few distinct
// folders the paths lie in (the entries of one folder come in runs).
std::vector<char> detail::coveredPaths(const std::vector<std::string_view>& keys, bool rootEncloses)
{
    const auto enclosing = [rootEncloses](std::string_view path) {
        return enclosingFolder(path, rootEncloses);
    };
    constexpr size_t none = SIZE_MAX;
    std::vector<size_t> parentLength(keys.size(), none); // each key's folder as a prefix of it
    std::unordered_set<std::string_view> ancestors;      // every folder some path lies below
    std::vector<char> ancestorLength;                    // which lengths those folders have
    std::string_view last;                               // paths of one folder come in runs
    bool started = false;
    for (size_t i = 0; i < keys.size(); ++i) {
        const auto parent = enclosing(keys[i]);
        if (!parent)
            continue;
        parentLength[i] = parent->size();
        if (started && *parent == last)
            continue;
        started = true;
        last = *parent;
        auto above = parent;
        while (above && ancestors.insert(*above).second) { // stops where an earlier run's climb went on
            if (ancestorLength.size() <= above->size())
                ancestorLength.resize(above->size() + 1, 0);
            ancestorLength[above->size()] = 1;
            above = enclosing(*above);
        }
    }
    std::unordered_set<std::string_view> namedAncestors;
    for (const auto key : keys) {
        if (key.size() < ancestorLength.size() && ancestorLength[key.size()] && ancestors.count(key))
            namedAncestors.insert(key);
    }

    std::vector<char> covered(keys.size(), 0);
    started = false;
    bool lastInside = false;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (parentLength[i] == none)
            continue;
        const std::string_view parent = keys[i].substr(0, parentLength[i]);
        if (!started || parent != last) {
            lastInside = false;
            for (std::optional<std::string_view> above = parent; !lastInside && above;
                 above = enclosing(*above))
                lastInside = namedAncestors.count(*above) > 0;
            started = true;
            last = parent;
        }
        covered[i] = lastInside;
    }

    // Of equal paths the first named stays.
    std::vector<std::pair<size_t, size_t>> hashes; // hash, index
    hashes.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        hashes.emplace_back(std::hash<std::string_view>{}(keys[i]), i);
    std::sort(hashes.begin(), hashes.end());
    for (size_t run = 0; run < hashes.size();) {
        size_t end = run + 1;
        while (end < hashes.size() && hashes[end].first == hashes[run].first)
            ++end;
        for (size_t a = run; a < end; ++a) {
            for (size_t b = a + 1; b < end; ++b) {
                if (keys[hashes[a].second] == keys[hashes[b].second])
                    covered[hashes[b].second] = 1; // b comes later: the pairs are sorted by index too
            }
        }
        run = end;
    }
    return covered;
}

CleanupItem categoryItem(CleanerModule module, const QString& title, const QString& description,
                         const std::vector<std::filesystem::path>& roots, const QString& symbol, Tint tint,
                         CleanupRisk risk, bool cleanable, bool selected)
{
    std::vector<std::string> texts;
    texts.reserve(roots.size());
    for (const auto& root : roots)
        texts.push_back(root.native());
    return detail::categoryItemOfTexts(module, title, description, std::move(texts), symbol, tint, risk,
                                       cleanable, selected);
}

CleanupItem detail::categoryItemOfTexts(CleanerModule module, const QString& title,
                                        const QString& description, std::vector<std::string> roots,
                                        const QString& symbol, Tint tint, CleanupRisk risk, bool cleanable,
                                        bool selected)
{
    const bool targetSelected = cleanable && selected && risk == CleanupRisk::safe;
    // Targets are made as the roots are read, so that at no point a second copy of every path is held.
    std::vector<CleanupTarget> targets;
    std::vector<Pending> pending;
    targets.reserve(roots.size());
    pending.reserve(roots.size());
    std::vector<std::string> standardized; // of the roots read through their path
    HoldingFolder folder;
    std::string name;
    for (auto& text : roots) {
        Pending root;
        if (folder.enter(text, name)) {
            const auto status = platform::entryStatusAt(folder.descriptor(), name);
            if (!status || (status->type == platform::EntryType::symlink &&
                            !platform::pathExistsAt(folder.descriptor(), name)))
                continue;
            root.type = status->type;
            targets.push_back(listedTarget(folder, name, *status, targetSelected));
        } else {
            const std::filesystem::path path(text);
            if (!platform::pathExists(path))
                continue;
            CleanupTarget placeholder{};
            placeholder.url = platform::realLocation(path).value_or(path);
            root.standardized = uint32_t(standardized.size());
            standardized.push_back(detail::standardizedPath(placeholder.url));
            targets.push_back(std::move(placeholder));
        }
        text = std::string(); // its memory goes to the targets
        pending.push_back(root);
    }
    roots = {};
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
        const std::vector<char> covered = detail::coveredPaths(keys, false);
        size_t kept = 0;
        for (size_t i = 0; i < targets.size(); ++i) {
            if (covered[i])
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
        else if (platform::pathExists(targets[i].url))
            statuses.push_back(platform::entryStatus(targets[i].url));
        else
            statuses.emplace_back();
    }
    const std::vector<PathStats> measured =
        sumsOf(statuses, [&](size_t i) { return keyOf(unmeasured[i]); }, {});

    CleanupItem item;
    item.id = newIdentifier();
    item.module = module;
    item.title = title;
    item.bytes = 0;
    item.files = 0;
    for (size_t j = 0; j < unmeasured.size(); ++j) {
        const size_t i = unmeasured[j];
        if (pending[i].isListed()) {
            targets[i].bytes = measured[j].bytes;
            targets[i].files = measured[j].files;
        } else {
            targets[i] = target(targets[i].url, measured[j], targetSelected);
        }
    }
    for (const auto& made : targets) {
        item.bytes += made.bytes;
        item.files += made.files;
    }
    const bool any = !targets.empty();
    item.targets = std::move(targets);
    item.description = any ? description : L::tr(QStringLiteral("%@；未发现可处理项目"), {description});
    item.symbol = symbol;
    item.tint = tint;
    item.risk = cleanable ? risk : CleanupRisk::previewOnly;
    item.isCleanable = cleanable && any;
    item.isSelected = any && targetSelected;
    return item;
}

namespace {

std::optional<QString> belowHome(const std::string& path, const std::string& home)
{
    if (!home.empty() && path == home)
        return QStringLiteral("~");
    if (!home.empty() && home != "/" && path.size() > home.size() &&
        path.compare(0, home.size(), home) == 0 && path[home.size()] == '/')
        return u'~' + displayText(path.substr(home.size()));
    return std::nullopt;
}

} // namespace

QString displayPath(const std::filesystem::path& url)
{
    const std::string path = detail::standardizedPath(url);
    const std::filesystem::path home = platform::services().homeDirectory();
    if (auto shown = belowHome(path, detail::standardizedPath(home)))
        return *shown;
    // Targets lie in real folders: a home reached through a link is written "~" all the same.
    if (const auto real = platform::resolvedFolder(home)) {
        if (auto shown = belowHome(path, detail::standardizedPath(*real)))
            return *shown;
    }
    return displayText(path);
}

std::optional<QDateTime> modificationDate(const std::filesystem::path& url)
{
    const auto status = platform::entryStatus(url);
    if (!status)
        return std::nullopt;
    return detail::modificationTime(*status);
}

QString relativeDate(const std::optional<QDateTime>& date)
{
    if (!date || !date->isValid())
        return L::tr(QStringLiteral("未知"));
    const AppLanguage language = L::current();
    if (!formatterFor(language))
        return L::tr(QStringLiteral("未知"));
    const auto [unit, offset] = relativeUnit(*date, platform::services().now());
    return formattedRelative(language, unit, offset).value_or(L::tr(QStringLiteral("未知")));
}

QString symbol(const std::filesystem::path& url)
{
    const std::filesystem::path clean(detail::standardizedPath(url));
    return symbolFor(clean.filename(), [&url] { return platform::entryStatus(url); });
}

} // namespace CleanerService
