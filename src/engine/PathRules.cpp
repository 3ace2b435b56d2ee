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

bool liesInTrash(std::string_view standardized)
{
    return standardized.find("/.Trash/") != std::string_view::npos ||
           standardized.find("/.Trashes/") != std::string_view::npos;
}

bool skipsDuringDeepScan(std::string_view standardized, std::string_view name, bool trashRules)
{
    if (name == "node_modules" || name == ".git")
        return true;
    if (standardized.find("/Library/Mobile Documents/") != std::string_view::npos ||
        standardized.find("/Library/CloudStorage/") != std::string_view::npos)
        return true;
    return trashRules && liesInTrash(standardized);
}

} // namespace detail

bool shouldSkipDuringDeepScan(const std::filesystem::path& url)
{
    const std::string standardized = detail::standardizedPath(url);
    return detail::skipsDuringDeepScan(standardized, std::filesystem::path(standardized).filename().native());
}

} // namespace CleanerService
