#include "engine/PathCover.h"

#include "engine/ScanRules.h"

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
// are allocated one by one.
class LastNamed
{
public:
    explicit LastNamed(const std::vector<std::string_view>& paths)
        : paths_(paths), slots_(paths.size() + paths.size() / 2 + 1)
    {
    }

    // Records path i as the last to name its path; gives the index named before, or none.
    uint32_t name(uint32_t i)
    {
        uint32_t tag = 0;
        Slot& slot = find(paths_[i], tag);
        const uint32_t before = slot.index;
        slot = {i, tag};
        return before;
    }
    // The last index naming path, or none.
    uint32_t lookUp(std::string_view path)
    {
        uint32_t tag = 0;
        return find(path, tag).index;
    }

private:
    struct Slot
    {
        uint32_t index = PathCover::none;
        uint32_t tag = 0;
    };

    // The slot holding path, or the empty one where it would go; tag is the part of the hash kept.
    Slot& find(std::string_view path, uint32_t& tag)
    {
        const auto hash = uint64_t(std::hash<std::string_view>{}(path));
        tag = uint32_t(hash >> 32);
        const uint64_t size = slots_.size();
        // The low half of the hash scaled to the table.
        for (uint64_t at = (hash & UINT32_MAX) * size >> 32;; at = at + 1 == size ? 0 : at + 1) {
            Slot& slot = slots_[at];
            if (slot.index == PathCover::none || (slot.tag == tag && paths_[slot.index] == path))
                return slot;
        }
    }

    const std::vector<std::string_view>& paths_;
    std::vector<Slot> slots_;
};

} // namespace

PathCover::PathCover(const std::vector<std::string_view>& paths) : cover_(paths.size(), none)
{
    LastNamed table(paths);
    for (uint32_t i = 0; i < uint32_t(paths.size()); ++i)
        cover_[i] = table.name(i);

    // Paths of one folder come in runs: the climb to the nearest enclosing path is made once per run.
    std::optional<std::string_view> lastFolder;
    uint32_t lastFound = none;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (cover_[i] != none)
            continue; // the same path named before covers it, and whatever covers that one
        const std::optional<std::string_view> folder = enclosingFolder(paths[i]);
        if (!folder)
            continue;
        if (folder != lastFolder) {
            lastFound = none;
            for (auto above = folder; above && lastFound == none; above = enclosingFolder(*above))
                lastFound = table.lookUp(*above);
            lastFolder = folder;
        }
        cover_[i] = lastFound;
    }
}

PathCover PathCover::of(size_t count, const std::function<const std::string&(size_t)>& native)
{
    // Most paths are standardized already and are looked at in place.
    std::vector<std::string> rewritten;
    std::vector<size_t> rewrittenAt;
    std::vector<std::string_view> keys(count);
    for (size_t i = 0; i < count; ++i) {
        const std::string& path = native(i);
        if (detail::isStandardized(path)) {
            keys[i] = path;
        } else {
            rewrittenAt.push_back(i);
            rewritten.push_back(detail::standardizedPath(path));
        }
    }
    for (size_t j = 0; j < rewrittenAt.size(); ++j)
        keys[rewrittenAt[j]] = rewritten[j];
    return PathCover(keys);
}

} // namespace CleanerService
