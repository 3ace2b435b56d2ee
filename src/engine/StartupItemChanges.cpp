#include "engine/CleanerService.h"
#include "engine/CommandRunner.h"
#include "engine/LaunchAgents.h"
#include "engine/Localization.h"
#include "platform/FileMoves.h"
#include "platform/Services.h"

#include <string>
#include <system_error>

// Switching a login item off unloads its agent and moves the property list into
// ~/Library/LaunchAgents.disabled; switching it on moves it back and loads it. Nothing is edited or
// deleted, and no move replaces a file.
namespace CleanerService {
namespace {

const char* const launchctl = "/bin/launchctl";

std::filesystem::path libraryFolder(const char* name)
{
    return platform::services().homeDirectory() / "Library" / name;
}

std::string launchDomain()
{
    return "gui/" + std::to_string(platform::services().userId());
}

QString fileName(const std::filesystem::path& path)
{
    return QString::fromStdString(path.filename().native());
}

// True only when the path certainly names nothing, not even a dangling link; a path that cannot be
// looked at counts as taken.
bool nothingAt(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::not_found;
}

} // namespace

std::filesystem::path uniqueDisabledURL(const std::filesystem::path& name,
                                        const std::filesystem::path& folder)
{
    const std::filesystem::path candidate = folder / name;
    if (nothingAt(candidate))
        return candidate;
    const std::string extension = name.extension().native();
    const std::string stamped = name.stem().native() + "-" +
                                std::to_string(platform::services().now().toSecsSinceEpoch()) + "." +
                                (extension.empty() ? std::string() : extension.substr(1));
    return folder / stamped;
}

StartupActionResult disableStartupItem(const StartupItem& item)
{
    if (!item.isEnabled)
        return {true, L::tr(QStringLiteral("%@ 已经是禁用状态。"), {item.name})};
    const std::filesystem::path& source = item.plistURL;
    if (nothingAt(source))
        return {false, L::tr(QStringLiteral("未找到启动项配置：%@。"), {fileName(source)})};

    const std::filesystem::path folder = libraryFolder("LaunchAgents.disabled");
    const std::filesystem::path destination = uniqueDisabledURL(source.filename(), folder);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return {false,
                L::tr(QStringLiteral("禁用 %@ 失败：%@"), {item.name, platform::errorDescription(error)})};

    // The agent may not be loaded, or the tool may be missing; the file is moved either way.
    commandResult(launchctl, {"bootout", launchDomain(), source.native()});

    if (const auto moveError = platform::moveWithoutReplacing(source, destination))
        return {false, L::tr(QStringLiteral("禁用 %@ 失败：%@"),
                             {item.name, platform::errorDescription(moveError)})};
    return {true, L::tr(QStringLiteral("已禁用 %@ 的开机自启动。"), {item.name})};
}

StartupActionResult enableStartupItem(const StartupItem& item)
{
    if (item.isEnabled)
        return {true, L::tr(QStringLiteral("%@ 已经是启用状态。"), {item.name})};
    const std::filesystem::path& source = item.plistURL;
    if (nothingAt(source))
        return {false, L::tr(QStringLiteral("未找到已禁用配置：%@。"), {fileName(source)})};

    const std::filesystem::path folder = libraryFolder("LaunchAgents");
    const std::filesystem::path destination = folder / source.filename();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return {false,
                L::tr(QStringLiteral("恢复 %@ 失败：%@"), {item.name, platform::errorDescription(error)})};
    if (!nothingAt(destination))
        return {false, L::tr(QStringLiteral("启用失败：LaunchAgents 中已存在同名配置。"))};

    if (const auto moveError = platform::moveWithoutReplacing(source, destination))
        return {false, L::tr(QStringLiteral("恢复 %@ 失败：%@"),
                             {item.name, platform::errorDescription(moveError)})};

    commandResult(launchctl, {"bootstrap", launchDomain(), destination.native()});
    return {true, L::tr(QStringLiteral("已恢复 %@ 的开机自启动。"), {item.name})};
}

} // namespace CleanerService
