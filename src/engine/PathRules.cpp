#include "engine/Measuring.h"
#include "engine/ScanRules.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <unordered_set>

namespace CleanerService {
namespace detail {

bool isStandardized(std::string_view path)
{
    if (path.empty() || (path.size() > 1 && path.back() == '/'))
        return false;
    size_t start = path.front() == '/' ? 1 : 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view component = path.substr(start, end - start);
        if ((component.empty() && path.size() > 1) || component == "." || component == "..")
            return false;
        start = end + 1;
    }
    return true;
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

namespace {

// The folder a standardized path lies in, as far as enclosing paths go: parent_path(), with "/" left
// out unless rootEncloses.
std::optional<std::string_view> enclosingFolder(std::string_view standardized, bool rootEncloses)
{
    const size_t slash = standardized.rfind('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    if (slash == 0)
        return rootEncloses && standardized.size() > 1 ? std::optional(standardized.substr(0, 1))
                                                       : std::nullopt;
    return standardized.substr(0, slash);
}

} // namespace

// Linear apart from sorting hashes: the ancestors worth looking up are those of the few distinct
// folders the paths lie in (the entries of one folder come in runs).
std::vector<char> detail::coveredPaths(const std::vector<std::string_view>& keys, bool rootEncloses)
{
    const auto enclosing = [rootEncloses](std::string_view path) {
        return enclosingFolder(path, rootEncloses);
    };
    constexpr size_t none = SIZE_MAX;
    std::vector<size_t> parentLength(keys.size(), none); // each key's folder as a prefix of it
    std::unordered_set<std::string_view> ancestors;      // every folder some path lies below
    std::vector<char> ancestorLength;                    // which lengths those folders have
    std::string_view last;                               // paths of one folder come in runs
    bool started = false;
    for (size_t i = 0; i < keys.size(); ++i) {
        const auto parent = enclosing(keys[i]);
        if (!parent)
            continue;
        parentLength[i] = parent->size();
        if (started && *parent == last)
            continue;
        started = true;
        last = *parent;
        auto above = parent;
        while (above && ancestors.insert(*above).second) { // stops where an earlier run's climb went on
            if (ancestorLength.size() <= above->size())
                ancestorLength.resize(above->size() + 1, 0);
            ancestorLength[above->size()] = 1;
            above = enclosing(*above);
        }
    }
    std::unordered_set<std::string_view> namedAncestors;
    for (const auto key : keys) {
        if (key.size() < ancestorLength.size() && ancestorLength[key.size()] && ancestors.count(key))
            namedAncestors.insert(key);
    }

    std::vector<char> covered(keys.size(), 0);
    started = false;
    bool lastInside = false;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (parentLength[i] == none)
            continue;
        const std::string_view parent = keys[i].substr(0, parentLength[i]);
        if (!started || parent != last) {
            lastInside = false;
            for (std::optional<std::string_view> above = parent; !lastInside && above;
                 above = enclosing(*above))
                lastInside = namedAncestors.count(*above) > 0;
            started = true;
            last = parent;
        }
        covered[i] = lastInside;
    }

    // Of equal paths the first named stays.
    std::vector<std::pair<size_t, size_t>> hashes; // hash, index
    hashes.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        hashes.emplace_back(std::hash<std::string_view>{}(keys[i]), i);
    std::sort(hashes.begin(), hashes.end());
    for (size_t run = 0; run < hashes.size();) {
        size_t end = run + 1;
        while (end < hashes.size() && hashes[end].first == hashes[run].first)
            ++end;
        for (size_t a = run; a < end; ++a) {
            for (size_t b = a + 1; b < end; ++b) {
                if (keys[hashes[a].second] == keys[hashes[b].second])
                    covered[hashes[b].second] = 1; // b comes later: the pairs are sorted by index too
            }
        }
        run = end;
    }
    return covered;
}

} // namespace CleanerService
