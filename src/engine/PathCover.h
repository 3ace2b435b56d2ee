#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CleanerService {

// The folder a standardized path lies in, as far as covering goes: its parent, "/" for a path just below
// the root, none for "/" itself and for a single relative name.
std::optional<std::string_view> enclosingFolder(std::string_view standardized);

// Which paths of a list another path of the list covers, so that each file is counted, measured and acted
// on once. Two paths are the same when their standardized forms are equal byte for byte; a path covers
// another when it is the same path named earlier, or when it encloses it ("/" encloses every other
// absolute path). Built once over the list; every question after that is a lookup.
class PathCover
{
public:
    static constexpr uint32_t none = UINT32_MAX;

    // Over paths already standardized (detail::standardizedPath); the texts need to live only while the
    // cover is built.
    explicit PathCover(const std::vector<std::string_view>& standardized);
    // Over count paths as native(i) gives them, standardized here where they are not already.
    static PathCover of(size_t count, const std::function<const std::string&(size_t)>& native);
    // The same, reading each path through native(i) at every comparison rather than keeping a view of
    // it: no list of views beside the paths (for a big Trash it would take more than the cover itself).
    // For paths that native reads where they lie and that come in runs of one folder, as a scan's do, as
    // fast; over paths in no order, with many inside others, comparisons cost a read more each.
    static PathCover ofInPlace(size_t count, const std::function<const std::string&(size_t)>& native);

    // The nearest path covering path i: the last same path named before it, else the last named of the
    // nearest enclosing path; none when nothing covers it. Following coverOf from there visits every path
    // that covers i.
    uint32_t coverOf(size_t i) const { return cover_[i]; }
    bool isCovered(size_t i) const { return cover_[i] != none; }
    size_t size() const { return cover_.size(); }

private:
    PathCover() = default;
    // Fills the cover over count paths, each standardized: path i is read first as firstRead(i), once
    // and in order, and then as pathOf(i).
    template <class FirstRead, class PathOf>
    void build(size_t count, const FirstRead& firstRead, const PathOf& pathOf);

    std::vector<uint32_t> cover_;
};

} // namespace CleanerService
