#include "engine/Measuring.h"
#include "engine/ScanRules.h"
#include "platform/PlainPath.h"

#include <algorithm>

namespace CleanerService {
namespace detail {

bool isStandardized(std::string_view path)
{
    return platform::isStandardizedPath(path);
}

std::string standardizedPath(const std::filesystem::path& url)
{
    // Most paths are written plainly already; those skip the lexical normalisation, which would
    // otherwise take most of the time here.
    if (isStandardized(url.native()))
        return url.native();
    std::string text = url.lexically_normal().native();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

namespace {

constexpr std::string_view trashFolder = "/.Trash/";
constexpr std::string_view volumeTrashes = "/.Trashes/";
constexpr std::string_view mobileDocuments = "/Library/Mobile Documents/";
constexpr std::string_view cloudStorage = "/Library/CloudStorage/";

// Whether path holds a cloud folder's substring (with cloud) or a Trash's (with trash), all looked for in
// one pass over the path: walks ask this of every entry they meet, and a deep path is mostly separators,
// each of which would start a search of its own for every substring. Each substring begins with a
// separator, and the character after it rules most separators out.
bool holdsAny(std::string_view path, bool cloud, bool trash)
{
    const auto startsWith = [](std::string_view rest, std::string_view needle) {
        return rest[1] == needle[1] && rest.starts_with(needle);
    };
    for (size_t at = 0; at + 1 < path.size(); ++at) {
        if (path[at] != '/')
            continue;
        const std::string_view rest = path.substr(at);
        if (cloud && (startsWith(rest, mobileDocuments) || startsWith(rest, cloudStorage)))
            return true;
        if (trash && (startsWith(rest, trashFolder) || startsWith(rest, volumeTrashes)))
            return true;
    }
    return false;
}

} // namespace

bool liesInTrash(std::string_view standardized)
{
    return holdsAny(standardized, false, true);
}

bool skipsDuringDeepScan(std::string_view standardized, std::string_view name, bool trashRules)
{
    if (name == "node_modules" || name == ".git")
        return true;
    return holdsAny(standardized, true, trashRules);
}

} // namespace detail

bool shouldSkipDuringDeepScan(const std::filesystem::path& url)
{
    const std::string standardized = detail::standardizedPath(url);
    return detail::skipsDuringDeepScan(standardized, std::filesystem::path(standardized).filename().native());
}

} // namespace CleanerService
