#include "engine/Measuring.h"
#include "engine/ScanRules.h"
#include "platform/DirectoryWalker.h"
#include "platform/RealPaths.h"
#include "platform/Services.h"

#include <array>
#include <string_view>

namespace CleanerService {

QString detail::displayText(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

namespace {

std::optional<QString> belowHome(const std::string& path, const std::string& home)
{
    if (!home.empty() && path == home)
        return QStringLiteral("~");
    if (!home.empty() && home != "/" && path.size() > home.size() &&
        path.compare(0, home.size(), home) == 0 && path[home.size()] == '/')
        return u'~' + detail::displayText(path.substr(home.size()));
    return std::nullopt;
}

// Folders of the home that the scans list where they lead when they are links; what lies in such a
// folder is shown under the folder's own name, where the user put it.
constexpr std::array<std::string_view, 22> standardFolders{
    "Desktop",
    "Documents",
    "Downloads",
    "Movies",
    "Music",
    "Pictures",
    "Applications",
    ".Trash",
    "Library",
    "Library/Application Scripts",
    "Library/Application Support",
    "Library/Caches",
    "Library/Containers",
    "Library/Developer",
    "Library/LaunchAgents",
    "Library/LaunchAgents.disabled",
    "Library/Logs",
    "Library/Mail",
    "Library/Messages",
    "Library/Preferences",
    "Library/Safari",
    "Library/Saved Application State",
};

// The path written below the linked standard folder whose real folder holds it (the innermost one when
// several do), or nothing.
std::optional<QString> throughLinkedFolder(const std::string& path, const std::filesystem::path& home)
{
    std::optional<QString> shown;
    size_t matched = 0;
    for (const std::string_view relative : standardFolders) {
        const std::filesystem::path folder = home / relative;
        const auto status = platform::entryStatus(folder);
        if (!status || status->type != platform::EntryType::symlink)
            continue;
        const auto real = platform::resolvedFolder(folder);
        if (!real)
            continue;
        const std::string& target = real->native();
        if (target.size() <= 1 || target.size() <= matched || path.compare(0, target.size(), target) != 0 ||
            (path.size() > target.size() && path[target.size()] != '/'))
            continue;
        matched = target.size();
        shown = QStringLiteral("~/") + detail::displayText(std::string(relative)) +
                detail::displayText(path.substr(target.size()));
    }
    return shown;
}

} // namespace

QString displayPath(const std::filesystem::path& url)
{
    const std::string path = detail::standardizedPath(url);
    const std::filesystem::path home = platform::services().homeDirectory();
    // Targets lie in real folders: one reached through a linked standard folder is shown there.
    if (auto shown = throughLinkedFolder(path, home))
        return *shown;
    if (auto shown = belowHome(path, detail::standardizedPath(home)))
        return *shown;
    // Targets lie in real folders: a home reached through a link is written "~" all the same.
    if (const auto real = platform::resolvedFolder(home)) {
        if (auto shown = belowHome(path, detail::standardizedPath(*real)))
            return *shown;
    }
    return detail::displayText(path);
}

} // namespace CleanerService
