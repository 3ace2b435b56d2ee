#include "engine/ApplicationScan.h"
#include "engine/Localization.h"
#include "engine/ScanRules.h"
#include "engine/Scanners.h"
#include "platform/ApplicationBundle.h"
#include "platform/Cancellation.h"
#include "platform/Services.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <set>

namespace CleanerService {
namespace {

// Reads the bytes as UTF-8 and replaces malformed ones, so the text serves for matching and names
// but can't reliably be turned back into a path.
QString pathText(const std::filesystem::path& path)
{
    return QString::fromStdString(path.native());
}

// User-perceived characters, so that a letter with combining marks counts once.
int characterCount(const QString& text)
{
    // The finder starts at position 0 and steps to the end of each character, then returns -1:
    // "abc" stops at 1, 2 and 3, which gives 3. Empty text gives 0.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

// Names are compared in one normalisation: file names written by other systems are often decomposed
// ("e" and a combining accent) where the bundle's name is composed, or the other way round.
QString comparable(const QString& text)
{
    return text.toLower().normalized(QString::NormalizationForm_C);
}

// Lower case in NFC with everything but letters, marks and numbers (of any script) removed.
QString matchKey(const QString& text)
{
    QString key;
    // Walks whole code points, not UTF-16 units, so letters outside the basic plane aren't split
    // into surrogates and dropped. "Foo-Bar 2" becomes "foobar2"; a name of punctuation alone
    // becomes empty.
    for (const char32_t c : comparable(text).toUcs4()) {
        if (QChar::isLetterOrNumber(c) || QChar::isMark(c))
            key.append(QString::fromUcs4(&c, 1));
    }
    return key;
}

// Drops the last extension only: "Foo.app" gives "Foo", but a folder called "com.acme.Foo" gives
// "com.acme". Identifiers are therefore matched against the full file name instead.
QString stemText(const std::filesystem::path& path)
{
    return pathText(path.filename().stem());
}

std::vector<std::filesystem::path> applicationRoots()
{
    auto& services = platform::services();
    auto roots = services.applicationFolders();
    roots.push_back(services.homeDirectory() / "Applications");
    return roots;
}

// Relative to the home folder. An entry with a leading slash would replace the home folder when
// the two are joined, not extend it.
const char* const residualRoots[] = {
    "Library/Application Support",
    "Library/Caches",
    "Library/HTTPStorages",
    "Library/Logs",
    "Library/Preferences",
    "Library/Saved Application State",
    "Library/WebKit",
    "Library/Containers",
    "Library/Group Containers",
    "Library/LaunchAgents",
};

// By name, or by an executable inside the bundle: its process may be named differently from the bundle.
bool isRunningApplication(const ApplicationScan& scan, const RunningProcesses& running)
{
    if (running.names.contains(stemText(scan.appURL)) || running.names.contains(scan.name))
        return true;
    // The closing slash limits the prefix to files inside that folder, such as
    // "/Applications/Foo.app/Contents/MacOS/helper".
    const std::string executables = detail::standardizedPath(scan.appURL) + "/Contents/MacOS/";
    return std::any_of(running.executables.begin(), running.executables.end(),
                       [&executables](const std::string& path) { return path.starts_with(executables); });
}

} // namespace

// The name falls back from the bundle's display name to its plain name to the file's stem. Without
// readable bundle information the identifier stays empty too, which makes residualPaths() match by
// name.
ApplicationMetadata appMetadata(const std::filesystem::path& url)
{
    const auto info = platform::readBundleInfo(url);
    ApplicationMetadata metadata{url, stemText(url), std::nullopt};
    if (!info)
        return metadata;
    if (info->displayName)
        metadata.displayName = *info->displayName;
    else if (info->name)
        metadata.displayName = *info->name;
    metadata.bundleIdentifier = info->identifier;
    return metadata;
}

std::vector<std::filesystem::path> residualPaths(const ApplicationMetadata& metadata)
{
    // An identifier shorter than the key minimum (or empty) would be a substring of unrelated names, so such
    // an application is matched by its name key instead.
    std::optional<QString> bundleKey;
    if (metadata.bundleIdentifier && characterCount(*metadata.bundleIdentifier) >= minimumMatchKeyLength)
        bundleKey = comparable(*metadata.bundleIdentifier);
    // "Foo" yields a key of three characters, below the minimum of four. If such an application
    // has no usable identifier either, no leftovers are reported for it.
    const QString nameKey = matchKey(metadata.displayName);
    const bool nameKeyUsable = characterCount(nameKey) >= minimumMatchKeyLength;

    const auto home = platform::services().homeDirectory();
    std::vector<std::filesystem::path> matches;
    for (const char* root : residualRoots) {
        platform::throwIfCancelled();
        for (const auto& entry : detail::visibleEntries(home / root)) {
            platform::throwIfCancelled();
            // A usable identifier rules out the name key altogether, even when it finds nothing.
            // With "com.acme.foo" as the key, "com.acme.Foo.plist" matches, while a folder named
            // just "Foo" does not.
            if (bundleKey) {
                if (comparable(pathText(entry.filename())).contains(*bundleKey))
                    matches.push_back(entry);
            } else if (nameKeyUsable && matchKey(stemText(entry)).contains(nameKey)) {
                matches.push_back(entry);
            }
        }
    }

    // Starting with the bundle's own path keeps the application from being listed as its own
    // leftover. A path found twice stays at its first position.
    std::set<std::string> seen{detail::standardizedPath(metadata.appURL)};
    std::vector<std::filesystem::path> residuals;
    for (auto& match : matches) {
        if (seen.insert(detail::standardizedPath(match)).second)
            residuals.push_back(std::move(match));
    }
    return residuals;
}

TargetList appTargets(const ApplicationScan& scan, bool selected)
{
    std::vector<CleanupTarget> targets;
    targets.reserve(scan.residualURLs.size() + 1);
    targets.push_back(target(scan.appURL, scan.appStats));
    const bool measured = scan.residualMeasures.size() == scan.residualURLs.size();
    for (size_t i = 0; i < scan.residualURLs.size(); ++i)
        targets.push_back(
            target(scan.residualURLs[i], measured ? std::optional(scan.residualMeasures[i]) : std::nullopt));
    return TargetList(std::move(targets), selected);
}

std::vector<CleanupItem> applicationItems(int64_t sizeThreshold)
{
    const RunningProcesses running = runningProcesses();

    std::vector<std::filesystem::path> candidates;
    for (const auto& root : applicationRoots()) {
        for (auto& entry : detail::visibleEntries(root)) {
            if (entry.extension() == ".app")
                candidates.push_back(std::move(entry));
        }
    }

    std::vector<ApplicationScan> scans;
    for (const auto& bundle : candidates) {
        platform::throwIfCancelled();
        const PathStats appStats = stats(bundle);
        // Tested before the metadata and leftovers are looked up, which spares smaller bundles
        // that work. Leftovers can't lift a bundle over the threshold.
        if (appStats.bytes <= sizeThreshold)
            continue;
        const auto metadata = appMetadata(bundle);
        auto residuals = residualPaths(metadata);
        PathStats residualStats;
        std::vector<PathStats> residualMeasures = stats(residuals);
        for (const auto& measured : residualMeasures) {
            residualStats.bytes += measured.bytes;
            residualStats.files += measured.files;
        }
        // The values follow the field order of ApplicationScan. The two lists are moved, so
        // neither may be read after this point.
        scans.push_back({bundle, metadata.displayName, metadata.bundleIdentifier, appStats,
                         std::move(residuals), residualStats, modificationDate(bundle),
                         std::move(residualMeasures)});
    }

    // Leftovers count here: a 600 MB bundle with 300 MB of them comes before an 800 MB bundle with
    // none. Equal totals keep the order in which the bundles were found.
    std::stable_sort(scans.begin(), scans.end(), [](const ApplicationScan& a, const ApplicationScan& b) {
        return a.appStats.bytes + a.residualStats.bytes > b.appStats.bytes + b.residualStats.bytes;
    });
    // Has to follow the sort, or the first bundles found would be kept instead of the largest.
    if (scans.size() > maximumApplicationItems)
        scans.resize(maximumApplicationItems);

    std::vector<CleanupItem> items;
    items.reserve(scans.size());
    for (const auto& scan : scans) {
        const auto leftovers = int64_t(scan.residualURLs.size());
        QString description =
            leftovers > 0 ? L::tr("发现 %d 个关联残留", {leftovers}) : L::tr("未发现明显残留");
        if (scan.bundleIdentifier)
            description += L::tr("，bundle id：%@", {*scan.bundleIdentifier});
        // A running application stays in the list; its state goes into the description, the info
        // record and the item itself. Targets start out unselected either way.
        const bool isRunning = isRunningApplication(scan, running);
        if (isRunning)
            description += L::tr("，应用正在运行，请先退出");

        AppCleanupInfo info{scan.bundleIdentifier,
                            displayPath(scan.appURL),
                            scan.appStats.bytes,
                            scan.residualStats.bytes,
                            leftovers,
                            isRunning};
        items.push_back(CleanupItem{newIdentifier(), CleanerModule::appUninstaller, scan.name, description,
                                    scan.appStats.bytes + scan.residualStats.bytes,
                                    scan.appStats.files + scan.residualStats.files,
                                    QStringLiteral("app.dashed"), Tint::orange, CleanupRisk::high, !isRunning,
                                    info, false, appTargets(scan, false)});
    }
    return items;
}

std::vector<CleanupItem> applicationItems()
{
    return applicationItems(applicationSizeThreshold);
}

} // namespace CleanerService
