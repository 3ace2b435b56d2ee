#include "engine/Measuring.h"
#include "engine/ScanRules.h"
#include "platform/PlainPath.h"

#include <algorithm>
#include <initializer_list>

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

// Whether path holds one of needles, each of which begins with "/". One pass over the separators serves
// them all: walks ask this of every entry they meet, and a deep path is mostly separators, each of which
// would start a search of its own for every needle.
bool holdsAny(std::string_view path, std::initializer_list<std::string_view> needles)
{
    for (size_t at = 0; at + 1 < path.size(); ++at) {
        if (path[at] != '/')
            continue;
        const std::string_view rest = path.substr(at);
        for (const std::string_view needle : needles) {
            if (rest[1] == needle[1] && rest.starts_with(needle))
                return true;
        }
    }
    return false;
}

constexpr std::string_view trashFolder = "/.Trash/";
constexpr std::string_view volumeTrashes = "/.Trashes/";
constexpr std::string_view mobileDocuments = "/Library/Mobile Documents/";
constexpr std::string_view cloudStorage = "/Library/CloudStorage/";

} // namespace

bool liesInTrash(std::string_view standardized)
{
    return holdsAny(standardized, {trashFolder, volumeTrashes});
}

bool skipsDuringDeepScan(std::string_view standardized, std::string_view name, bool trashRules)
{
    if (name == "node_modules" || name == ".git")
        return true;
    return trashRules ? holdsAny(standardized, {mobileDocuments, cloudStorage, trashFolder, volumeTrashes})
                      : holdsAny(standardized, {mobileDocuments, cloudStorage});
}

} // namespace detail

bool shouldSkipDuringDeepScan(const std::filesystem::path& url)
{
    const std::string standardized = detail::standardizedPath(url);
    return detail::skipsDuringDeepScan(standardized, std::filesystem::path(standardized).filename().native());
}

} // namespace CleanerService
