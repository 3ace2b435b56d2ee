/*
 * Builds the list of permission hints by asking the platform services, at the moment of the call,
 * which folders can be read.
 */
#include "engine/CleanerService.h"
#include "engine/Localization.h"
#include "engine/Scanners.h"
#include "platform/Services.h"

#include <filesystem>
#include <system_error>

namespace CleanerService {
namespace {

// A data folder that does not exist needs no access, so its hint counts as granted.
PermissionHint dataFolderHint(const QString& title, const std::filesystem::path& folder,
                              const QString& symbol)
{
    std::error_code error;
    // The error_code overload does not throw on a file system error, so one odd folder cannot
    // abort the whole list.
    const bool exists = std::filesystem::exists(folder, error);
    // isReadable is asked only about a folder that exists. Without a Mail folder the hint is
    // granted and says no data was found; with an unreadable one it is not granted and names the
    // scans that need it.
    const bool granted = !exists || platform::services().isReadable(folder);
    return PermissionHint{
        newIdentifier(),
        title,
        exists ? L::tr("用于隐私扫描和更完整的残留检测") : L::tr("当前用户目录未发现对应数据"),
        granted,
        symbol,
        {CleanerModule::smartScan, CleanerModule::privacy},
        L::tr("在系统设置中允许完全磁盘访问，可获得更完整的隐私扫描结果。"),
    };
}

} // namespace

std::vector<PermissionHint> permissionHints()
{
    const std::filesystem::path home = platform::services().homeDirectory();
    const std::filesystem::path library = home / "Library";

    std::vector<PermissionHint> hints;
    hints.reserve(4);
    // The home folder gets no exemption for being absent, unlike the data folders below: its hint
    // is whatever isReadable answers.
    hints.push_back(PermissionHint{
        newIdentifier(),
        L::tr("用户资料目录"),
        L::tr("缓存、大文件和应用残留扫描的基础权限"),
        platform::services().isReadable(home),
        QStringLiteral("house"),
        {CleanerModule::smartScan, CleanerModule::systemJunk, CleanerModule::largeFiles,
         CleanerModule::appUninstaller, CleanerModule::performance, CleanerModule::memoryOptimization,
         CleanerModule::trash},
        L::tr("如果此项异常，请确认 App 对用户目录具有读取权限。"),
    });
    hints.push_back(dataFolderHint(L::tr("邮件数据"), library / "Mail", QStringLiteral("envelope")));
    hints.push_back(dataFolderHint(L::tr("信息数据"), library / "Messages", QStringLiteral("message")));
    hints.push_back(dataFolderHint(L::tr("Safari 数据"), library / "Safari", QStringLiteral("safari")));
    return hints;
}

} // namespace CleanerService
