#include "engine/Measuring.h"
#include "engine/ScanRules.h"
#include "platform/RealPaths.h"
#include "platform/Services.h"

namespace CleanerService {

QString detail::displayText(const std::string& bytes)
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

} // namespace

QString displayPath(const std::filesystem::path& url)
{
    const std::string path = detail::standardizedPath(url);
    const std::filesystem::path home = platform::services().homeDirectory();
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
