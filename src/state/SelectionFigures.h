#pragma once

#include "engine/Models.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The selection's figures of one results record, kept in step with every selection write instead of
// being counted again on every read: with 100,000 paths a count from scratch sorts and compares them all,
// once for every view that shows a total.
//
// Which targets lie inside others (or repeat an earlier one) is found once, when the record is made; a
// tick then adds or subtracts that one path's share, and a write of whole items recounts in one pass
// without sorting. The byte figures equal the disk figures' counts (CleanerService::selectedBytes,
// cleanableBytes) over the record's items, for the whole record and for each module.
class SelectionFigures
{
public:
    // One item's ticked targets, whatever the item's own flag.
    struct ItemFigures
    {
        int64_t tickedBytes = 0;
        int64_t tickedTargets = 0;
        int64_t tickedFiles = 0; // each target at least one file, as CleanupItem::selectedFiles counts

        // Counted from the item's targets.
        static ItemFigures of(const CleanupItem& item);
        // What CleanupItem::selectedBytes and selectedFiles give.
        int64_t selectedBytes(const CleanupItem& item) const
        {
            return item.isSelected && item.isCleanable ? tickedBytes : 0;
        }
        int64_t selectedFiles(const CleanupItem& item) const
        {
            return item.isSelected && item.isCleanable ? tickedFiles : 0;
        }
    };

    SelectionFigures() = default;
    explicit SelectionFigures(const std::vector<CleanupItem>& items);

    // After a write of whole items: the flags of any item or target may have changed.
    void recount(const std::vector<CleanupItem>& items);
    // After one target's flag changed (and nothing else).
    void targetChanged(const std::vector<CleanupItem>& items, size_t item, size_t target);

    // As the store's queries give them; smartScan covers every module.
    // The chosen items: selected, cleanable, their selected targets at least one byte.
    int64_t selectedBytes(CleanerModule module) const { return scope(module).selectedBytes; }
    int64_t selectedItemCount(CleanerModule module) const { return scope(module).chosenItems; }
    int64_t selectedRiskCount(CleanerModule module, CleanupRisk risk) const
    {
        return scope(module).chosenByRisk[size_t(risk)];
    }
    // The ticked paths of the selected, cleanable items, each once (CleanerService::selectedDistinctTargets),
    // and a ticked memory placeholder as one more: what the pre-clean sheet and the result sheet count.
    // A path of 0 bytes counts like any other.
    int64_t selectedPathCount(CleanerModule module) const { return scope(module).paths; }
    int64_t cleanableBytes(CleanerModule module) const { return scope(module).cleanableBytes; }
    // The item at this position of the list the figures were made for.
    const ItemFigures& item(size_t index) const { return itemStates_[index].figures; }
    size_t itemCount() const { return itemStates_.size(); }

private:
    // Which targets cover which: made once per record, never changed, shared by copies.
    struct Cover;
    // Per item, what it adds to its scopes.
    struct ItemState
    {
        ItemFigures figures;
        bool counted = false; // selected and cleanable
        bool chosen = false;  // counted and its ticked bytes at least 1
    };
    struct Scope
    {
        int64_t selectedBytes = 0;
        int64_t chosenItems = 0;
        std::array<int64_t, 4> chosenByRisk{};
        int64_t paths = 0;
        int64_t cleanableBytes = 0;
    };
    // Two ways a target takes part: in the byte count (its item chosen) and in the path count (its item
    // selected and cleanable).
    enum Notion { bytesNotion = 0, pathsNotion = 1 };

    const Scope& scope(CleanerModule module) const { return scopes_[size_t(module)]; }
    void addItem(const CleanupItem& item, const ItemState& state, int sign);
    bool takesPart(Notion notion, uint32_t node) const { return (part_[node] >> notion) & 1; }
    void setPart(Notion notion, uint32_t node, bool value);
    // What the node adds to the scope now (0 when an enclosing path that takes part covers it).
    int64_t share(Notion notion, int level, uint32_t node, bool counted) const;
    void changeNode(uint32_t node, Notion notion, bool value);

    std::shared_ptr<const Cover> cover_;
    std::vector<ItemState> itemStates_;
    std::vector<uint8_t> part_; // per target: bit 0 bytes, bit 1 paths
    std::array<Scope, 8> scopes_{};
};
