/*
 * Builds the system junk list from four categories: user caches, logs, developer folders and old
 * installers or archives left in Downloads. Each category's paths are gathered first and handed to
 * categoryItem, and categories that come out with nothing to clean are dropped at the end.
 * Cancellation leaves by exception, so a caller gets the whole list or none of it.
 * downloadResidualFiles supplies the last category and also works on its own.
 */
#include "engine/Localization.h"
#include "engine/ScanRules.h"
#include "engine/Scanners.h"
#include "platform/Cancellation.h"
#include "platform/RealPaths.h"
#include "platform/Services.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace CleanerService {
namespace {

constexpr int64_t downloadLeftoverAgeSeconds = 604'800; // 7 days
constexpr std::array<std::string_view, 6> downloadLeftoverExtensions{"dmg", "pkg",  "zip",
                                                                     "xip", "ipsw", "iso"};

// Makes "Setup.DMG" comparable with the list above: extension() gives ".DMG", the dot goes and the
// rest becomes "dmg". A name with no extension, or one like ".zip" whose only dot comes first,
// gives an empty string, which matches no entry.
std::string lowercasedExtension(const std::filesystem::path& path)
{
    std::string extension = path.extension().native();
    if (!extension.empty())
        extension.erase(0, 1);
    // std::tolower is undefined for negative values other than EOF, and bytes of non-ASCII names
    // are negative where char is signed, hence the unsigned char parameter.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

} // namespace

std::vector<CleanupItem> systemJunkItems()
{
    const std::filesystem::path home = platform::services().homeDirectory();
    const std::filesystem::path library = home / "Library";
    std::vector<CleanupItem> items;

    items.push_back(categoryItem(CleanerModule::systemJunk, L::tr(QStringLiteral("用户缓存")),
                                 L::tr(QStringLiteral("~/Library/Caches 中的可再生缓存")),
                                 detail::visibleEntries(library / "Caches"),
                                 QStringLiteral("externaldrive.badge.timemachine"), Tint::teal,
                                 CleanupRisk::safe, {.cleanable = true, .selected = true}));

    // DiagnosticReports is itself an entry of Logs; the item builder keeps the folder and drops its
    // separately listed reports, so they count and clean once.
    std::vector<std::filesystem::path> logs = detail::visibleEntries(library / "Logs");
    for (auto& report : detail::visibleEntries(library / "Logs" / "DiagnosticReports"))
        logs.push_back(std::move(report));
    items.push_back(categoryItem(CleanerModule::systemJunk, L::tr(QStringLiteral("系统日志")),
                                 L::tr(QStringLiteral("诊断报告、崩溃日志和旧日志文件")), logs,
                                 QStringLiteral("doc.text.magnifyingglass"), Tint::orange, CleanupRisk::safe,
                                 {.cleanable = true, .selected = true}));

    std::vector<std::filesystem::path> developer;
    for (const char* relative :
         {"Developer/Xcode/DerivedData", "Developer/CoreSimulator/Caches", "Developer/Xcode/Archives"}) {
        // Folders that do not exist are left out, so without developer tools the list handed on is
        // empty.
        if (platform::pathExists(library / relative))
            developer.push_back(library / relative);
    }
    platform::throwIfCancelled();
    items.push_back(categoryItem(CleanerModule::systemJunk, L::tr(QStringLiteral("开发缓存")),
                                 L::tr(QStringLiteral("Xcode DerivedData、模拟器缓存和旧归档")), developer,
                                 QStringLiteral("hammer"), Tint::indigo, CleanupRisk::cautious,
                                 {.cleanable = true}));

    platform::throwIfCancelled();
    items.push_back(categoryItem(CleanerModule::systemJunk, L::tr(QStringLiteral("下载残留")),
                                 L::tr(QStringLiteral("下载目录中的旧安装包、磁盘映像和压缩包")),
                                 downloadResidualFiles(), QStringLiteral("arrow.down.doc"), Tint::pink,
                                 CleanupRisk::cautious, {.cleanable = true}));

    // Both counts must be zero: a category of three empty files has 0 bytes but stays. Items that
    // are not cleanable stay whatever their size.
    std::erase_if(items, [](const CleanupItem& item) {
        return item.isCleanable && item.bytes == 0 && item.files == 0;
    });
    return items;
}

std::vector<std::filesystem::path> downloadResidualFiles()
{
    const std::filesystem::path downloads = platform::services().homeDirectory() / "Downloads";
    // The age is measured back from now: a file modified exactly 604,800 seconds ago equals the
    // cutoff and is still skipped, one a second older is listed.
    const QDateTime cutoff = platform::services().now().addSecs(-downloadLeftoverAgeSeconds);
    std::vector<std::filesystem::path> leftovers;
    // Downloads may be a link to a folder elsewhere; the entries, and so the returned paths, then
    // lie under the real folder. If it leads to no folder or cannot be listed, the result is empty
    // rather than an error.
    const auto real = platform::resolvedFolder(downloads);
    const auto entries = real ? platform::listDirectory(*real) : std::nullopt;
    if (!entries)
        return leftovers;
    for (const auto& entry : *entries) {
        const std::string extension = lowercasedExtension(entry.path);
        if (std::find(downloadLeftoverExtensions.begin(), downloadLeftoverExtensions.end(), extension) ==
            downloadLeftoverExtensions.end())
            continue;
        // A date that cannot be read counts as the earliest one: such an entry is old enough.
        if (entry.status && detail::modificationTime(*entry.status) >= cutoff)
            continue;
        leftovers.push_back(entry.path);
    }
    return leftovers;
}

} // namespace CleanerService
