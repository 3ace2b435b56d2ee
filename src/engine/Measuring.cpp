#include "engine/Measuring.h"

#include "engine/Localization.h"
#include "engine/ScanRules.h"
#include "platform/Cancellation.h"
#include "platform/DirectoryWalker.h"
#include "platform/FolderDescriptor.h"
#include "platform/RealPaths.h"
#include "platform/Services.h"

#include <QTimeZone>
#include <array>
#include <cctype>
#include <memory>
#include <set>
#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

namespace CleanerService {
namespace detail {

std::string standardizedPath(const std::filesystem::path& url)
{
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
    std::vector<std::filesystem::path> paths;
    // A linked folder is listed where it leads, so that its entries lie in real folders.
    const auto real = platform::resolvedFolder(folder);
    if (!real)
        return paths;
    if (auto entries = platform::listDirectory(*real)) {
        paths.reserve(entries->size());
        for (auto& entry : *entries)
            paths.push_back(std::move(entry.path));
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
    const QDateTime earlier = (seconds < 0 ? date : now).toLocalTime();
    const QDateTime later = (seconds < 0 ? now : date).toLocalTime();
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

} // namespace

std::vector<PathStats> detail::statsOfAll(const std::vector<std::filesystem::path>& urls,
                                          const std::function<void(int64_t entry)>& probe)
{
    std::vector<PathStats> results(urls.size());
    std::vector<std::filesystem::path> folders; // the roots of the one walk, in the order of urls
    std::vector<size_t> slotOf;                 // which result each walked root fills
    std::vector<char> trashRules;
    for (size_t i = 0; i < urls.size(); ++i) {
        if (!platform::pathExists(urls[i]))
            continue;
        const auto status = platform::entryStatus(urls[i]);
        if (!status)
            continue;
        if (status->type == platform::EntryType::regular)
            results[i] = {status->allocatedBytes, 1};
        if (status->type != platform::EntryType::directory)
            continue;
        const std::string standardized = detail::standardizedPath(urls[i]);
        trashRules.push_back(!detail::liesInTrash(standardized));
        folders.emplace_back(standardized);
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
        if (detail::skipsDuringDeepScan(entry.path, entry.name, trashRules[size_t(entry.root)]))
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
    result.identity = platform::identityOf(url);
    const std::string standardized = detail::standardizedPath(url);
    const std::filesystem::path clean(standardized);
    const std::string name = clean.filename().native();
    result.name = displayText(name.empty() ? url.native() : name);
    result.location = displayPath(clean.parent_path());
    result.bytes = sums.bytes;
    result.files = sums.files;
    result.modifiedAt = modificationDate(url);
    result.modified = relativeDate(result.modifiedAt);
    result.symbol = symbol(url);
    result.isSelected = selected;
    return result;
}

CleanupItem categoryItem(CleanerModule module, const QString& title, const QString& description,
                         const std::vector<std::filesystem::path>& roots, const QString& symbol, Tint tint,
                         CleanupRisk risk, bool cleanable, bool selected)
{
    std::vector<std::filesystem::path> existing;
    for (const auto& root : roots) {
        if (platform::pathExists(root))
            existing.push_back(platform::realLocation(root).value_or(root));
    }

    // A root inside another root of the same item (or named twice) would count its files twice and be
    // cleaned twice: keep only the outermost, first-named one.
    std::set<std::string> named;
    for (const auto& root : existing)
        named.insert(detail::standardizedPath(root));
    std::set<std::string> kept;
    std::vector<std::filesystem::path> outermost;
    for (const auto& root : existing) {
        const std::string standardized = detail::standardizedPath(root);
        bool inside = false;
        for (auto parent = std::filesystem::path(standardized).parent_path();
             !inside && parent.has_relative_path(); parent = parent.parent_path())
            inside = named.count(parent.native()) > 0;
        if (inside || !kept.insert(standardized).second)
            continue;
        outermost.push_back(root);
    }

    const bool targetSelected = cleanable && selected && risk == CleanupRisk::safe;
    CleanupItem item;
    item.id = newIdentifier();
    item.module = module;
    item.title = title;
    item.bytes = 0;
    item.files = 0;
    const std::vector<PathStats> measured = stats(outermost);
    for (size_t i = 0; i < outermost.size(); ++i) {
        const auto& root = outermost[i];
        item.targets.push_back(target(root, measured[i], targetSelected));
        item.bytes += item.targets.back().bytes;
        item.files += item.targets.back().files;
    }
    const bool any = !outermost.empty();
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
    icu::RelativeDateTimeFormatter* formatter = formatterFor(language);
    if (!formatter)
        return L::tr(QStringLiteral("未知"));
    const auto [unit, offset] = relativeUnit(*date, platform::services().now());
    icu::UnicodeString text;
    UErrorCode status = U_ZERO_ERROR;
    formatter->formatNumeric(offset, unit, text, status);
    if (U_FAILURE(status))
        return L::tr(QStringLiteral("未知"));
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

QString symbol(const std::filesystem::path& url)
{
    const std::filesystem::path clean(detail::standardizedPath(url));
    std::string extension = clean.extension().native();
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
    const auto status = platform::entryStatus(url);
    return status && status->type == platform::EntryType::directory ? QStringLiteral("folder")
                                                                    : QStringLiteral("doc");
}

} // namespace CleanerService
