/*
 * Turns the current user's trash folders into cleanup items. trashSources() gathers the home trash
 * and one candidate for each volume below /Volumes/, then drops duplicates and folders reached
 * through a link. trashItems() measures each remaining folder that exists, and shows a locked
 * placeholder where the contents cannot be read. Link checks come before any measuring, so a
 * linked folder never becomes an item.
 */
#include "engine/Localization.h"
#include "engine/Measuring.h"
#include "engine/ScanRules.h"
#include "engine/Scanners.h"
#include "engine/TrashSource.h"
#include "platform/DirectoryWalker.h"
#include "platform/Services.h"

#include <algorithm>
#include <set>

namespace CleanerService {
namespace {

QString pathText(const std::filesystem::path& path)
{
    return QString::fromStdString(path.native());
}

// Stands in for a trash that cannot be read: sizes are zero and its single target, the folder
// itself, is not ticked.
CleanupItem accessLimitedItem(const TrashSource& source)
{
    const auto folder = source.url;
    CleanupTarget lock{newIdentifier(),
                       folder,
                       pathText(folder.filename()),
                       pathText(folder.parent_path()),
                       0,
                       0,
                       L::tr("访问受限"),
                       std::nullopt,
                       QStringLiteral("lock"),
                       std::nullopt};
    return CleanupItem{newIdentifier(),
                       CleanerModule::trash,
                       L::tr("%@访问受限", {source.title}),
                       L::tr("无法读取 %@。开启完全磁盘访问后可扫描废纸篓内容。", {pathText(folder)}),
                       0,
                       0,
                       QStringLiteral("lock.trianglebadge.exclamationmark"),
                       Tint::orange,
                       CleanupRisk::previewOnly,
                       false,
                       std::nullopt,
                       false,
                       TargetList{{lock}, false}};
}

} // namespace

// Tests each step from the top down, so that by the time a deeper path is looked at, the steps
// above it are known not to be links. For base /Volumes/USB and folder /Volumes/USB/.Trashes/501
// it looks at .Trashes, then at 501; base itself is not examined. The folder must lie below base,
// as the path is compared as text only.
bool reachedThroughLink(const std::filesystem::path& base, const std::filesystem::path& folder)
{
    auto current = base;
    for (const auto& component : folder.lexically_relative(base)) {
        current /= component;
        const auto status = platform::entryStatus(current);
        if (!status)
            return false; // missing: nothing below it is listed either
        if (status->type == platform::EntryType::symlink)
            return true;
    }
    return false;
}

std::vector<TrashSource> trashSources()
{
    auto& services = platform::services();
    const auto home = services.homeDirectory();
    std::vector<std::pair<TrashSource, std::filesystem::path>> candidates; // source and the base it lies in
    candidates.push_back({{L::tr("用户废纸篓"), L::tr("~/.Trash 中的文件"), home / ".Trash"}, home});

    const std::string uid = std::to_string(services.userId());
    for (const auto& volume : services.mountedVolumes()) {
        const std::string& path = volume.mountPoint.native();
        // /Volumes/USB passes; the root and mounts elsewhere, such as /mnt/usb, do not.
        if (path == "/" || !path.starts_with("/Volumes/"))
            continue;
        QString name = volume.name;
        // A volume without a name is titled after the last component of its mount point.
        if (name.isEmpty())
            name = pathText(std::filesystem::path(detail::standardizedPath(volume.mountPoint)).filename());
        // Each user's trash on a volume is a subfolder named by the numeric user id:
        // /Volumes/USB/.Trashes/501 for user 501.
        candidates.push_back({{L::tr("%@ 废纸篓", {name}), L::tr("%@ 卷宗中的废纸篓文件", {name}),
                               volume.mountPoint / ".Trashes" / uid},
                              volume.mountPoint});
    }

    std::vector<TrashSource> sources;
    std::set<std::string> seen;
    for (auto& [source, base] : candidates) {
        // The first candidate with a given standardized path wins, and the home trash was put in
        // first.
        if (!seen.insert(detail::standardizedPath(source.url)).second)
            continue;
        if (reachedThroughLink(base, source.url))
            continue;
        // Moved only after both checks have read the url.
        sources.push_back(std::move(source));
    }
    return sources;
}

std::vector<CleanupItem> trashItems()
{
    std::vector<CleanupItem> items;
    for (const auto& source : trashSources()) {
        // A trash that was never created gives no item at all; only one that exists but cannot be
        // read gets the placeholder.
        if (!platform::pathExists(source.url))
            continue;
        // Hidden entries are trashed files too.
        auto made = platform::services().isReadable(source.url)
                        ? detail::folderItem(CleanerModule::trash, source.title,
                                             L::tr("%@，清理后会永久移除", {source.description}), source.url,
                                             true, QStringLiteral("trash"), Tint::red, CleanupRisk::safe,
                                             {.cleanable = true, .selected = true})
                        : std::nullopt;
        // Reached in two cases: the folder is not readable, or folderItem() gave nothing for it.
        if (!made) {
            items.push_back(accessLimitedItem(source));
            continue;
        }
        // The folder was read and listed nothing: an empty trash is not shown.
        if (made->listed == 0)
            continue;
        items.push_back(std::move(made->item));
    }
    // Both totals must be zero to drop an item: one with 0 bytes but 1 file stays. Items that are
    // not cleanable stay whatever their totals.
    std::erase_if(
        items, [](const CleanupItem& item) { return item.isCleanable && item.bytes < 1 && item.files < 1; });
    return items;
}

} // namespace CleanerService
