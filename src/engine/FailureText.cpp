#include "engine/FailureText.h"

#include "engine/Localization.h"
#include "platform/FileMoves.h"
#include "platform/SafetyError.h"

namespace CleanerService {

QString failureText(const std::error_code& error, Destination destination)
{
    using platform::SafetyError;
    if (error == SafetyError::linkOnTheWay)
        return L::tr(QStringLiteral("路径中的某个文件夹是链接"));
    if (error == SafetyError::changedSinceScan)
        return L::tr(QStringLiteral("自扫描后已更改"));
    if (error == SafetyError::otherFileSystem)
        return L::tr(QStringLiteral("包含另一个文件系统的挂载点"));
    if (error == SafetyError::folderIsLink) {
        switch (destination) {
        case Destination::trash:
            return L::tr(QStringLiteral("废纸篓文件夹是一个链接"));
        case Destination::launchAgents:
            return L::tr(QStringLiteral("启动项文件夹是一个链接"));
        case Destination::disabledLaunchAgents:
            return L::tr(QStringLiteral("停用启动项的文件夹是一个链接"));
        }
    }
    if (error == SafetyError::notAFolder) {
        switch (destination) {
        case Destination::trash:
            return L::tr(QStringLiteral("废纸篓不是文件夹"));
        case Destination::launchAgents:
            return L::tr(QStringLiteral("LaunchAgents 不是文件夹"));
        case Destination::disabledLaunchAgents:
            return L::tr(QStringLiteral("LaunchAgents.disabled 不是文件夹"));
        }
    }
    if (error == std::errc::cross_device_link) {
        if (destination != Destination::trash)
            return L::tr(QStringLiteral("配置文件与目标文件夹位于不同的文件系统，已保留在原处。"));
        return L::tr(QStringLiteral("项目与废纸篓位于不同的文件系统，已保留在原处。"));
    }
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
        return L::tr(QStringLiteral("没有权限"));
    if (error == std::errc::filename_too_long)
        return L::tr(QStringLiteral("路径过长"));
    if (error == std::errc::no_space_on_device)
        return L::tr(QStringLiteral("磁盘空间不足"));
    if (error == std::errc::read_only_file_system)
        return L::tr(QStringLiteral("卷宗为只读"));
    if (error == std::errc::file_exists)
        return L::tr(QStringLiteral("已存在同名项目"));
    return platform::errorDescription(error);
}

} // namespace CleanerService
