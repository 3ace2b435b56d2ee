#include "engine/DirectoryListing.h"
#include "engine/Localization.h"
#include "engine/Measuring.h"
#include "engine/Scanners.h"
#include "engine/TrashSource.h"
#include "platform/Services.h"

#include <algorithm>
#include <set>
#include <system_error>

namespace CleanerService {
namespace {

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
                       false};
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
                       {lock}};
}

} // namespace

bool reachedThroughLink(const std::filesystem::path& base, const std::filesystem::path& folder)
{
    auto current = base;
    for (const auto& component : folder.lexically_relative(base)) {
        current /= component;
        std::error_code error;
        const auto status = std::filesystem::symlink_status(current, error);
        if (std::filesystem::is_symlink(status))
            return true;
        if (!std::filesystem::exists(status))
            return false;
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
        if (path == "/" || !path.starts_with("/Volumes/"))
            continue;
        QString name = volume.name;
        if (name.isEmpty())
            name = pathText(standardizedPath(volume.mountPoint).filename());
        candidates.push_back({{L::tr("%@ 废纸篓", {name}), L::tr("%@ 卷宗中的废纸篓文件", {name}),
                               volume.mountPoint / ".Trashes" / uid},
                              volume.mountPoint});
    }

    std::vector<TrashSource> sources;
    std::set<std::filesystem::path> seen;
    for (auto& [source, base] : candidates) {
        if (!seen.insert(standardizedPath(source.url)).second)
            continue;
        if (reachedThroughLink(base, source.url))
            continue;
        sources.push_back(std::move(source));
    }
    return sources;
}

std::vector<CleanupItem> trashItems()
{
    std::vector<CleanupItem> items;
    for (const auto& source : trashSources()) {
        std::error_code error;
        if (!std::filesystem::exists(source.url, error))
            continue;
        const auto entries = directoryEntries(source.url, true);
        if (!entries) {
            items.push_back(accessLimitedItem(source));
            continue;
        }
        if (entries->empty())
            continue;
        items.push_back(categoryItem(CleanerModule::trash, source.title,
                                     L::tr("%@，清理后会永久移除", {source.description}), *entries,
                                     QStringLiteral("trash"), Tint::red, CleanupRisk::safe, true, true));
    }
    std::erase_if(
        items, [](const CleanupItem& item) { return item.isCleanable && item.bytes < 1 && item.files < 1; });
    return items;
}

} // namespace CleanerService
