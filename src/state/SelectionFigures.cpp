#include "state/SelectionFigures.h"

#include "engine/DiskFigures.h"

#include <algorithm>

namespace {

constexpr int32_t none = -1;

bool onDisk(const CleanupItem& item)
{
    return item.isCleanable && item.module != CleanerModule::memoryOptimization;
}

} // namespace

// Every target of the record is a node, numbered item by item. Only targets of cleanable items on disk
// take part; each has a parent on two levels: the nearest target that covers it among all (level 0), as
// the path cover gives it, and among its own module's (level 1). Following parents visits every target
// that covers a node.
struct SelectionFigures::Cover
{
    std::vector<uint32_t> offsets; // first node of each item, and the count at the end
    std::vector<uint8_t> eligible;
    std::vector<uint8_t> scopeOf; // the node's module
    std::vector<int64_t> bytes;   // never below zero, as the disk figures count them
    std::array<std::vector<int32_t>, 2> parent;
    std::array<std::vector<uint32_t>, 2> childStart;
    std::array<std::vector<uint32_t>, 2> children;
    std::vector<uint32_t> order; // eligible nodes, each after those that cover it
};

SelectionFigures::SelectionFigures(const std::vector<CleanupItem>& items)
{
    auto cover = std::make_shared<Cover>();
    Cover& c = *cover;
    c.offsets.reserve(items.size() + 1);
    uint32_t count = 0;
    for (const auto& item : items) {
        c.offsets.push_back(count);
        count += uint32_t(item.targets.size());
    }
    c.offsets.push_back(count);
    c.eligible.assign(count, 0);
    c.scopeOf.assign(count, 0);
    c.bytes.assign(count, 0);

    std::vector<const CleanupTarget*> onDiskTargets;
    std::vector<uint32_t> nodeOf; // of each target on disk
    for (size_t i = 0; i < items.size(); ++i) {
        const CleanupItem& item = items[i];
        for (size_t t = 0; t < item.targets.size(); ++t) {
            const uint32_t node = c.offsets[i] + uint32_t(t);
            c.scopeOf[node] = uint8_t(item.module);
            c.bytes[node] = std::max<int64_t>(item.targets[t].bytes, 0);
            if (!onDisk(item))
                continue;
            c.eligible[node] = 1;
            onDiskTargets.push_back(&item.targets[t]);
            nodeOf.push_back(node);
        }
    }

    c.parent[0].assign(count, none);
    c.parent[1].assign(count, none);
    const CleanerService::PathCover paths = CleanerService::targetCover(onDiskTargets);
    for (size_t k = 0; k < nodeOf.size(); ++k)
        if (paths.isCovered(k))
            c.parent[0][nodeOf[k]] = int32_t(nodeOf[paths.coverOf(k)]);
    for (uint32_t node = 0; node < count; ++node) {
        int32_t above = c.parent[0][node];
        while (above != none && c.scopeOf[size_t(above)] != c.scopeOf[node])
            above = c.parent[0][size_t(above)];
        c.parent[1][node] = above;
    }

    for (int level = 0; level < 2; ++level) {
        std::vector<uint32_t>& start = c.childStart[size_t(level)];
        start.assign(count + 1, 0);
        for (uint32_t node = 0; node < count; ++node)
            if (const int32_t p = c.parent[size_t(level)][node]; p != none)
                ++start[size_t(p) + 1];
        for (uint32_t node = 0; node < count; ++node)
            start[node + 1] += start[node];
        std::vector<uint32_t> fill(start.begin(), start.end() - 1);
        c.children[size_t(level)].resize(start[count]);
        for (uint32_t node = 0; node < count; ++node)
            if (const int32_t p = c.parent[size_t(level)][node]; p != none)
                c.children[size_t(level)][fill[size_t(p)]++] = node;
    }
    c.order.reserve(count);
    for (uint32_t node = 0; node < count; ++node)
        if (c.eligible[node] && c.parent[0][node] == none)
            c.order.push_back(node);
    for (size_t k = 0; k < c.order.size(); ++k) {
        const uint32_t node = c.order[k];
        for (uint32_t e = c.childStart[0][node]; e < c.childStart[0][node + 1]; ++e)
            c.order.push_back(c.children[0][e]);
    }

    // What the disk bar counts: every target on disk whose path no other covers. The memory page's
    // figure is its items' releasable memory.
    for (const uint32_t node : c.order) {
        if (c.parent[0][node] == none)
            scopes_[0].cleanableBytes += c.bytes[node];
        if (c.scopeOf[node] != 0 && c.parent[1][node] == none)
            scopes_[c.scopeOf[node]].cleanableBytes += c.bytes[node];
    }
    for (const auto& item : items)
        if (item.isCleanable && item.module == CleanerModule::memoryOptimization)
            scopes_[size_t(CleanerModule::memoryOptimization)].cleanableBytes += item.bytes;

    cover_ = std::move(cover);
    recount(items);
}

SelectionFigures::ItemFigures SelectionFigures::ItemFigures::of(const CleanupItem& item)
{
    ItemFigures figures;
    for (size_t t = 0; t < item.targets.size(); ++t) {
        if (!item.targets.isSelected(t))
            continue;
        const CleanupTarget& target = item.targets[t];
        figures.tickedBytes += target.bytes;
        ++figures.tickedTargets;
        figures.tickedFiles += std::max<int64_t>(target.files, 1);
    }
    return figures;
}

void SelectionFigures::addItem(const CleanupItem& item, const ItemState& state, int sign)
{
    for (const size_t s : {size_t(0), size_t(item.module)}) {
        Scope& scope = scopes_[s];
        if (state.chosen) {
            scope.chosenItems += sign;
            scope.chosenByRisk[size_t(item.risk)] += sign;
            if (item.module == CleanerModule::memoryOptimization)
                scope.selectedBytes += sign * state.figures.tickedBytes;
        }
        // The memory item's placeholder is no file, but it is one of the paths a clean acts on.
        if (state.counted && item.module == CleanerModule::memoryOptimization)
            scope.paths += sign * state.figures.tickedTargets;
        if (s == size_t(item.module)) // an item of no module of its own counts once
            break;
    }
}

void SelectionFigures::recount(const std::vector<CleanupItem>& items)
{
    if (!cover_)
        return;
    const Cover& c = *cover_;
    for (Scope& scope : scopes_) {
        const int64_t cleanable = scope.cleanableBytes;
        scope = Scope{};
        scope.cleanableBytes = cleanable;
    }
    itemStates_.assign(items.size(), ItemState{});
    part_.assign(c.eligible.size(), 0);
    for (size_t i = 0; i < items.size(); ++i) {
        const CleanupItem& item = items[i];
        ItemState& state = itemStates_[i];
        state.figures = ItemFigures::of(item);
        state.counted = item.isSelected && item.isCleanable;
        state.chosen = state.counted && state.figures.tickedBytes >= 1;
        addItem(item, state, 1);
        if (!onDisk(item))
            continue;
        for (size_t t = 0; t < item.targets.size(); ++t) {
            if (!item.targets.isSelected(t))
                continue;
            const uint32_t node = c.offsets[i] + uint32_t(t);
            part_[node] = uint8_t((state.chosen ? 1 : 0) | (state.counted ? 2 : 0));
        }
    }
    // One pass, enclosing targets first: a node is covered when a target above it takes part.
    std::vector<uint8_t> covered(part_.size(), 0); // bit (notion * 2 + level)
    for (const uint32_t node : c.order) {
        for (int level = 0; level < 2; ++level) {
            const int32_t p = c.parent[size_t(level)][node];
            if (p == none)
                continue;
            for (int notion = 0; notion < 2; ++notion) {
                const int bit = notion * 2 + level;
                if (takesPart(Notion(notion), uint32_t(p)) || ((covered[size_t(p)] >> bit) & 1))
                    covered[node] |= uint8_t(1 << bit);
            }
        }
        for (int notion = 0; notion < 2; ++notion) {
            if (!takesPart(Notion(notion), node))
                continue;
            for (int level = 0; level < 2; ++level) {
                if ((covered[node] >> (notion * 2 + level)) & 1)
                    continue;
                const size_t s = level == 0 ? 0 : c.scopeOf[node];
                if (level == 1 && s == 0)
                    continue;
                if (notion == bytesNotion)
                    scopes_[s].selectedBytes += c.bytes[node];
                else
                    ++scopes_[s].paths;
            }
        }
    }
}

void SelectionFigures::setPart(Notion notion, uint32_t node, bool value)
{
    const uint8_t bit = uint8_t(1 << notion);
    part_[node] = value ? uint8_t(part_[node] | bit) : uint8_t(part_[node] & ~bit);
}

void SelectionFigures::changeNode(uint32_t node, Notion notion, bool value)
{
    if (takesPart(notion, node) == value)
        return;
    const Cover& c = *cover_;
    for (int level = 0; level < 2; ++level) {
        const size_t s = level == 0 ? 0 : c.scopeOf[node];
        if (level == 1 && s == 0)
            continue;
        const std::vector<int32_t>& parent = c.parent[size_t(level)];
        bool coveredAbove = false;
        for (int32_t above = parent[node]; above != none && !coveredAbove; above = parent[size_t(above)])
            coveredAbove = takesPart(notion, uint32_t(above));
        if (coveredAbove)
            continue; // the enclosing target counts for this one, before and after
        // The targets below that count now, the highest taking part on each branch.
        int64_t belowBytes = 0;
        int64_t belowCount = 0;
        std::vector<uint32_t> stack{node};
        while (!stack.empty()) {
            const uint32_t at = stack.back();
            stack.pop_back();
            const std::vector<uint32_t>& start = c.childStart[size_t(level)];
            for (uint32_t e = start[at]; e < start[at + 1]; ++e) {
                const uint32_t child = c.children[size_t(level)][e];
                if (takesPart(notion, child)) {
                    belowBytes += c.bytes[child];
                    ++belowCount;
                } else {
                    stack.push_back(child);
                }
            }
        }
        const int sign = value ? 1 : -1;
        if (notion == bytesNotion)
            scopes_[s].selectedBytes += sign * (c.bytes[node] - belowBytes);
        else
            scopes_[s].paths += sign * (1 - belowCount);
    }
    setPart(notion, node, value);
}

void SelectionFigures::targetChanged(const std::vector<CleanupItem>& items, size_t i, size_t t)
{
    if (!cover_)
        return;
    const CleanupItem& item = items[i];
    const CleanupTarget& target = item.targets[t];
    const bool ticked = item.targets.isSelected(t);
    const ItemState before = itemStates_[i];
    ItemState after = before;
    const int sign = ticked ? 1 : -1;
    after.figures.tickedBytes += sign * target.bytes;
    after.figures.tickedTargets += sign;
    after.figures.tickedFiles += sign * std::max<int64_t>(target.files, 1);
    after.counted = item.isSelected && item.isCleanable;
    after.chosen = after.counted && after.figures.tickedBytes >= 1;
    if (after.chosen != before.chosen || after.counted != before.counted) {
        // Every target of the item changes its part: the item's write is a write of the whole item.
        recount(items);
        return;
    }
    addItem(item, before, -1);
    addItem(item, after, 1);
    itemStates_[i] = after;
    if (!onDisk(item))
        return;
    const uint32_t node = cover_->offsets[i] + uint32_t(t);
    changeNode(node, bytesNotion, after.chosen && ticked);
    changeNode(node, pathsNotion, after.counted && ticked);
}
