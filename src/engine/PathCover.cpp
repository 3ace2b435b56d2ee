#include "engine/PathCover.h"

#include "engine/ScanRules.h"

#include <algorithm>
#include <deque>

namespace CleanerService {

std::optional<std::string_view> enclosingFolder(std::string_view standardized)
{
    const size_t slash = standardized.rfind('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    if (slash == 0)
        return standardized.size() > 1 ? std::optional(standardized.substr(0, 1)) : std::nullopt;
    return standardized.substr(0, slash);
}

namespace {

// The distinct paths of the list, each with the last index naming it. Open-addressed, half again as many
// slots as paths, with part of each hash beside the index so that most probes compare no text. Over a
// million targets the cover is built in about a third of the time std::unordered_map takes, whose nodes
// are allocated one by one. The paths are read through pathOf(i).
template <class PathOf> class LastNamed
{
public:
    LastNamed(size_t count, const PathOf& pathOf) : pathOf_(pathOf), slots_(count + count / 2 + 1) {}

    // Records path i, which reads path, as the last to name its path; gives the index named before, or
    // none.
    uint32_t name(uint32_t i, std::string_view path)
    {
        const uint64_t hash = hashOf(path);
        Slot& slot = find(path, hash);
        const uint32_t before = slot.index;
        slot = {i, uint32_t(hash >> 32)};
        return before;
    }
    // The last index naming path, or none.
    uint32_t lookUp(std::string_view path) { return find(path, hashOf(path)).index; }

private:
    struct Slot
    {
        uint32_t index = PathCover::none;
        uint32_t tag = 0;
    };

    static uint64_t hashOf(std::string_view path) { return uint64_t(std::hash<std::string_view>{}(path)); }

    // The slot holding path, or the empty one where it would go. The high half of the hash is kept as
    // the tag.
    Slot& find(std::string_view path, uint64_t hash)
    {
        const auto tag = uint32_t(hash >> 32);
        const uint64_t size = slots_.size();
        // The low half of the hash scaled to the table.
        for (uint64_t at = (hash & UINT32_MAX) * size >> 32;; at = at + 1 == size ? 0 : at + 1) {
            Slot& slot = slots_[at];
            if (slot.index == PathCover::none || (slot.tag == tag && pathOf_(slot.index) == path))
                return slot;
        }
    }

    const PathOf& pathOf_;
    std::vector<Slot> slots_;
};

} // namespace

PathCover::PathCover(const std::vector<std::string_view>& paths)
{
    const auto pathOf = [&paths](uint32_t i) { return paths[i]; };
    build(paths.size(), pathOf, pathOf);
}

template <class FirstRead, class PathOf>
void PathCover::build(size_t count, const FirstRead& firstRead, const PathOf& pathOf)
{
    cover_.assign(count, none);
    LastNamed<PathOf> table(count, pathOf);
    // Paths of one folder come in runs: where a path's folder is the one before's is noted as it is
    // named, so that the climb to the nearest enclosing path below is made, and the path read again,
    // once per run.
    std::vector<bool> continuesRun(count);
    std::optional<std::string_view> folderBefore;
    for (uint32_t i = 0; i < uint32_t(count); ++i) {
        const std::string_view path = firstRead(i);
        const std::optional<std::string_view> folder = enclosingFolder(path);
        continuesRun[i] = folder && folder == folderBefore;
        folderBefore = folder;
        cover_[i] = table.name(i, path);
    }

    bool climbed = false; // whether lastFound is the climb's outcome for the current run
    uint32_t lastFound = none;
    for (uint32_t i = 0; i < uint32_t(count); ++i) {
        if (!continuesRun[i])
            climbed = false;
        if (cover_[i] != none)
            continue; // the same path named before covers it, and whatever covers that one
        if (!climbed) {
            const std::optional<std::string_view> folder = enclosingFolder(pathOf(i));
            if (!folder)
                continue;
            lastFound = none;
            for (auto above = folder; above && lastFound == none; above = enclosingFolder(*above))
                lastFound = table.lookUp(*above);
            climbed = true;
        }
        cover_[i] = lastFound;
    }
}

PathCover PathCover::of(size_t count, const std::function<const std::string&(size_t)>& native)
{
    // A view of each path, made when first read: every comparison after that is one read away. Most
    // paths are standardized already and are viewed in place; the others are rewritten once.
    std::vector<std::string_view> views(count);
    std::deque<std::string> rewritten; // where a text, once made, stays while the cover is built
    PathCover cover;
    cover.build(
        count,
        [&](uint32_t i) -> std::string_view {
            const std::string& path = native(i);
            views[i] = detail::isStandardized(path) ? std::string_view(path)
                                                    : rewritten.emplace_back(detail::standardizedPath(path));
            return views[i];
        },
        [&views](uint32_t i) { return views[i]; });
    return cover;
}

PathCover PathCover::ofInPlace(size_t count, const std::function<const std::string&(size_t)>& native)
{
    // Most paths are standardized already and are read in place; the others are rewritten when first
    // read, in order, and found among the rewritten ones when read again.
    std::deque<std::string> rewritten;
    std::vector<uint32_t> rewrittenAt; // ascending
    PathCover cover;
    cover.build(
        count,
        [&](uint32_t i) -> std::string_view {
            const std::string& path = native(i);
            if (detail::isStandardized(path))
                return path;
            rewrittenAt.push_back(i);
            return rewritten.emplace_back(detail::standardizedPath(path));
        },
        [&](uint32_t i) -> std::string_view {
            if (!rewrittenAt.empty()) {
                const auto at = std::lower_bound(rewrittenAt.begin(), rewrittenAt.end(), i);
                if (at != rewrittenAt.end() && *at == i)
                    return rewritten[size_t(at - rewrittenAt.begin())];
            }
            return native(i);
        });
    return cover;
}

} // namespace CleanerService
