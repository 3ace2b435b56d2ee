#include "engine/Measuring.h"
#include "engine/ScanRules.h"
#include "platform/PlainPath.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <unordered_set>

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

// Linear: the ancestors worth looking up are those of the few distinct
// folders the paths lie in (the entries of one folder come in runs).
std::vector<char> detail::coveredPaths(const std::vector<std::string_view>& keys, bool rootEncloses)
{
    const auto enclosing = [rootEncloses](std::string_view path) {
        return enclosingFolder(path, rootEncloses);
    };
    constexpr uint32_t none = UINT32_MAX;
    std::vector<uint32_t> parentLength(keys.size(), none); // each key's folder as a prefix of it
    std::unordered_set<std::string_view> ancestors;        // every folder some path lies below
    std::vector<char> ancestorLength;                      // which lengths those folders have
    std::string_view last;                                 // paths of one folder come in runs
    bool started = false;
    for (size_t i = 0; i < keys.size(); ++i) {
        const auto parent = enclosing(keys[i]);
        if (!parent)
            continue;
        parentLength[i] = uint32_t(parent->size());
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

    // Of equal paths the first named stays. The paths seen are kept in an open-addressed table of
    // their indices, half again as many slots as paths, with part of each hash beside the index so that
    // most probes compare no text.
    struct Slot
    {
        uint32_t index = UINT32_MAX;
        uint32_t hash = 0;
    };
    const uint64_t tableSize = keys.size() + keys.size() / 2 + 1;
    std::vector<Slot> table(tableSize);
    for (size_t i = 0; i < keys.size(); ++i) {
        const auto hash = uint64_t(std::hash<std::string_view>{}(keys[i]));
        const auto tag = uint32_t(hash >> 32);
        // The low half of the hash scaled to the table.
        for (uint64_t at = (hash & UINT32_MAX) * tableSize >> 32;; at = at + 1 == tableSize ? 0 : at + 1) {
            Slot& slot = table[at];
            if (slot.index == UINT32_MAX) {
                slot = {uint32_t(i), tag};
                break;
            }
            if (slot.hash == tag && keys[slot.index] == keys[i]) {
                covered[i] = 1;
                break;
            }
        }
    }
    return covered;
}

} // namespace CleanerService
