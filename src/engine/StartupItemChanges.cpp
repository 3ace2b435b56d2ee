#include "engine/CleanerService.h"
#include "engine/CommandRunner.h"
#include "engine/FailureText.h"
#include "engine/LaunchAgents.h"
#include "engine/Localization.h"
#include "platform/DirectoryWalker.h"
#include "platform/FileMoves.h"
#include "platform/RealPaths.h"
#include "platform/SafetyError.h"
#include "platform/Services.h"

#include <string>
#include <system_error>

// Switching a login item off unloads its agent and moves the property list into
// ~/Library/LaunchAgents.disabled; switching it on moves it back and loads it. Nothing is edited or
// deleted, and no move replaces a file. A linked LaunchAgents is used where it leads; a linked
// LaunchAgents.disabled is refused: this program makes that folder itself, so a link there is not its own.
namespace CleanerService {
namespace {

const char* const launchctl = "/bin/launchctl";

std::filesystem::path libraryFolder(const char* name)
{
    return platform::resolvedHome() / "Library" / name;
}

// A login-item folder that is there but is a link or no folder at all; a missing one is no refusal.
std::error_code folderRefusal(const std::filesystem::path& folder)
{
    const auto status = platform::entryStatus(folder);
    if (!status || status->type == platform::EntryType::directory)
        return {};
    return status->type == platform::EntryType::symlink ? platform::SafetyError::folderIsLink
                                                        : platform::SafetyError::notAFolder;
}

// ~/Library/LaunchAgents must be able to take a disabled item back: a folder, a link to one (agents kept
// with the user's other settings and linked there, which the scan lists where it leads), or missing.
// A link that leads to no folder is refused.
std::error_code enabledFolderRefusal()
{
    const std::filesystem::path folder = libraryFolder("LaunchAgents");
    const auto status = platform::entryStatus(folder);
    if (!status || status->type == platform::EntryType::directory)
        return {};
    if (status->type != platform::EntryType::symlink)
        return platform::SafetyError::notAFolder;
    return platform::resolvedFolder(folder) ? std::error_code() : platform::SafetyError::folderIsLink;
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
    auto failed = [&](const std::error_code& error, Destination destination) -> StartupActionResult {
        return {false,
                L::tr(QStringLiteral("禁用 %@ 失败：%@"), {item.name, failureText(error, destination)})};
    };

    // An item must be able to go back where it came from.
    if (const auto error = enabledFolderRefusal())
        return failed(error, Destination::launchAgents);
    const std::filesystem::path folder = libraryFolder("LaunchAgents.disabled");
    platform::FolderDescriptor destinationFolder;
    if (const auto error = platform::openDestinationFolder(folder, 0700, destinationFolder))
        return failed(error, Destination::disabledLaunchAgents);
    const std::filesystem::path destination = uniqueDisabledURL(source.filename(), folder);

    // The agent may not be loaded, or the tool may be missing; the file is moved either way.
    commandResult(launchctl, {"bootout", launchDomain(), source.native()});

    if (const auto error = platform::moveIntoFolder(source, std::nullopt, destinationFolder.get(),
                                                    destination.filename().native()))
        return failed(error, Destination::disabledLaunchAgents);
    return {true, L::tr(QStringLiteral("已禁用 %@ 的开机自启动。"), {item.name})};
}

StartupActionResult enableStartupItem(const StartupItem& item)
{
    if (item.isEnabled)
        return {true, L::tr(QStringLiteral("%@ 已经是启用状态。"), {item.name})};
    const std::filesystem::path& source = item.plistURL;
    if (nothingAt(source))
        return {false, L::tr(QStringLiteral("未找到已禁用配置：%@。"), {fileName(source)})};
    auto failed = [&](const std::error_code& error, Destination destination) -> StartupActionResult {
        return {false,
                L::tr(QStringLiteral("恢复 %@ 失败：%@"), {item.name, failureText(error, destination)})};
    };

    if (const auto error = folderRefusal(libraryFolder("LaunchAgents.disabled")))
        return failed(error, Destination::disabledLaunchAgents);
    // Into the folder the scan found, which is real: a link put there since is refused, not followed.
    const std::filesystem::path folder =
        item.enabledFolder.empty() ? libraryFolder("LaunchAgents") : item.enabledFolder;
    platform::FolderDescriptor destinationFolder;
    if (const auto error = platform::openDestinationFolder(folder, 0755, destinationFolder))
        return failed(error, Destination::launchAgents);
    const std::filesystem::path destination = folder / source.filename();
    if (!nothingAt(destination))
        return {false, L::tr(QStringLiteral("启用失败：LaunchAgents 中已存在同名配置。"))};

    if (const auto error = platform::moveIntoFolder(source, std::nullopt, destinationFolder.get(),
                                                    destination.filename().native())) {
        if (error == std::errc::file_exists)
            return {false, L::tr(QStringLiteral("启用失败：LaunchAgents 中已存在同名配置。"))};
        return failed(error, Destination::launchAgents);
    }

    commandResult(launchctl, {"bootstrap", launchDomain(), destination.native()});
    return {true, L::tr(QStringLiteral("已恢复 %@ 的开机自启动。"), {item.name})};
}

} // namespace CleanerService
