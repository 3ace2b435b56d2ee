/*
 * Turns browser data on disk into cleanup items, and the process listing into the names and paths
 * of what is running. privacyItems takes the running names once, then goes through the browser
 * definitions, which are plain tables of candidate paths. For each category it keeps the paths
 * that exist and makes one item from them. The running names decide whether a browser's items can
 * be cleaned, not whether they are shown.
 */
#include "engine/BrowserPrivacyDefinition.h"
#include "engine/Localization.h"
#include "engine/Measuring.h"
#include "engine/ProcessListing.h"
#include "engine/ScanRules.h"
#include "engine/Scanners.h"
#include "platform/DirectoryWalker.h"
#include "platform/Services.h"

#include <QStringDecoder>
#include <algorithm>
#include <string_view>

namespace CleanerService {
namespace {

// The last component of a command read as a file path: trailing slashes do not count, a bare name stays.
QString lastPathComponent(const QString& line)
{
    // The bound of 1 keeps a lone slash: "/" and "//" both end as "/", while "/usr/bin/" becomes
    // "/usr/bin" and then "bin".
    qsizetype end = line.size();
    while (end > 1 && line.at(end - 1) == QLatin1Char('/'))
        --end;
    const QString trimmed = line.left(end);
    if (trimmed == QLatin1String("/"))
        return trimmed;
    // Without a slash lastIndexOf gives -1, so mid starts at 0 and returns the whole name.
    return trimmed.mid(trimmed.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

RunningProcesses runningProcesses()
{
    // The exit status is not looked at: a listing cut short still names the processes it got to.
    const auto outcome = processListing();
    if (!outcome.started)
        return {};
    // These are views into outcome.output, so outcome must stay alive and unchanged until both
    // loops below are done.
    std::vector<std::string_view> commands;
    std::string_view rest = outcome.output;
    while (!rest.empty()) {
        // A last line without a newline is still read: end is npos, substr takes all that remains,
        // and rest becomes empty, which ends the loop.
        const auto end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (const auto command = listedCommand(line))
            commands.push_back(*command);
    }
    RunningProcesses processes;
    // Only an absolute command is a path that can be standardized; a bare name can only reach
    // names. This runs before the text check below, so the paths are kept as bytes even when the
    // names are left out.
    for (const std::string_view command : commands) {
        if (command.starts_with('/'))
            processes.executables.push_back(detail::standardizedPath(std::filesystem::path(command)));
    }
    // Names only from a listing that is text throughout.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode is lazy and runs on conversion to QString, so hasError must be asked after this line.
    // Being stateless, the decoder also reports a sequence cut off at the end as an error.
    const QString text =
        decoder.decode(QByteArrayView(outcome.output.data(), qsizetype(outcome.output.size())));
    if (text.isNull() || decoder.hasError())
        return processes;
    // Decoding each command by itself is sound after the check of the whole: the cuts fall at
    // newlines and blanks, which never occur inside a multi-byte UTF-8 character.
    for (const std::string_view command : commands)
        processes.names.insert(
            lastPathComponent(QString::fromUtf8(command.data(), qsizetype(command.size()))));
    return processes;
}

QSet<QString> runningProcessNames()
{
    return runningProcesses().names;
}

// Holds the folder layout shared by the Chromium browsers, relative to a profile root and a cache
// root. Nothing is looked up on disk here; privacyItems drops the paths that are absent. A
// -journal file is listed with its database because SQLite may use it to roll that database back.
BrowserPrivacyDefinition chromiumPrivacyDefinition(const QString& name, const QStringList& processNames,
                                                   const QString& symbol, Tint tint,
                                                   const std::filesystem::path& profile,
                                                   const std::filesystem::path& cache)
{
    return {name,
            processNames,
            symbol,
            tint,
            {
                {L::tr("历史记录"),
                 L::tr("浏览历史数据库"),
                 {profile / "History", profile / "History-journal"},
                 CleanupRisk::high},
                {L::tr("下载记录"),
                 L::tr("下载元数据和记录"),
                 {profile / "DownloadMetadata"},
                 CleanupRisk::cautious},
                {L::tr("Cookie"),
                 L::tr("登录会话和站点 Cookie"),
                 {profile / "Network/Cookies", profile / "Network/Cookies-journal"},
                 CleanupRisk::high},
                {L::tr("缓存"),
                 L::tr("网页缓存和可再生资源"),
                 {cache / "Cache", cache / "Cache/Cache_Data", cache / "Code Cache", cache / "GPUCache"},
                 CleanupRisk::cautious},
                {L::tr("本地存储"),
                 L::tr("站点本地存储、会话和 IndexedDB"),
                 {profile / "Local Storage", profile / "Session Storage", profile / "IndexedDB"},
                 CleanupRisk::high},
            }};
}

std::vector<BrowserPrivacyDefinition> browserPrivacyDefinitions()
{
    const auto home = platform::services().homeDirectory();
    const auto library = home / "Library";
    const auto safari = library / "Safari";
    const auto safariContainer = library / "Containers/com.apple.Safari/Data/Library";

    // The -wal file can hold changes not yet written into History.db, and -shm is its index, so
    // the three belong to one category. Cookies and caches are named both in Library and in
    // Safari's container; whichever exist are used.
    BrowserPrivacyDefinition safariDefinition{
        QStringLiteral("Safari"),
        {QStringLiteral("Safari")},
        QStringLiteral("safari"),
        Tint::pink,
        {
            {L::tr("历史记录"),
             L::tr("历史数据库和临时日志"),
             {safari / "History.db", safari / "History.db-shm", safari / "History.db-wal"},
             CleanupRisk::high},
            {L::tr("下载记录"), L::tr("下载列表记录"), {safari / "Downloads.plist"}, CleanupRisk::cautious},
            {L::tr("Cookie"),
             L::tr("登录会话和站点 Cookie"),
             {library / "Cookies/Cookies.binarycookies", safariContainer / "Cookies/Cookies.binarycookies"},
             CleanupRisk::high},
            {L::tr("缓存"),
             L::tr("网页缓存和可再生资源"),
             {library / "Caches/com.apple.Safari", safariContainer / "Caches"},
             CleanupRisk::cautious},
            {L::tr("本地存储"),
             L::tr("网站本地数据库和离线数据"),
             {safari / "LocalStorage", library / "WebKit/com.apple.Safari"},
             CleanupRisk::high},
        }};

    return {
        std::move(safariDefinition),
        chromiumPrivacyDefinition(QStringLiteral("Chrome"), {QStringLiteral("Google Chrome")},
                                  QStringLiteral("circle.hexagongrid"), Tint::orange,
                                  library / "Application Support/Google/Chrome/Default",
                                  library / "Caches/Google/Chrome/Default"),
        chromiumPrivacyDefinition(QStringLiteral("Edge"), {QStringLiteral("Microsoft Edge")},
                                  QStringLiteral("globe"), Tint::indigo,
                                  library / "Application Support/Microsoft Edge/Default",
                                  library / "Caches/Microsoft Edge/Default"),
    };
}

std::vector<CleanupItem> privacyItems()
{
    // Read once before the loop, so every browser is judged against the same listing.
    const QSet<QString> running = runningProcessNames();
    std::vector<CleanupItem> items;
    for (const auto& browser : browserPrivacyDefinitions()) {
        // The match is on the exact name, case included: a command ending in "/MacOS/Google
        // Chrome" counts as Chrome, but "Google Chrome Helper" alone does not.
        const bool isRunning = std::any_of(browser.processNames.begin(), browser.processNames.end(),
                                           [&](const QString& name) { return running.contains(name); });
        for (const auto& category : browser.categories) {
            std::vector<std::filesystem::path> roots;
            std::copy_if(category.urls.begin(), category.urls.end(), std::back_inserter(roots),
                         platform::pathExists);
            // A category with none of its paths on disk gives no item, so a browser that is not
            // installed normally leaves no trace in the result.
            if (roots.empty())
                continue;
            const QString description =
                isRunning ? L::tr("%@ 正在运行，退出浏览器后可清理 %@", {browser.name, category.description})
                          : L::tr("%@，默认不勾选", {category.description});
            // A running browser may have these databases open, so its items are still measured and
            // shown but not offered for cleaning.
            items.push_back(categoryItem(
                CleanerModule::privacy, browser.name + QLatin1Char(' ') + category.title, description, roots,
                browser.symbol, browser.tint, category.risk, {.cleanable = !isRunning}));
        }
    }
    return items;
}

} // namespace CleanerService
