/*
 * Gives a list row access to one store item by identifier. Reads go through findItem() and fall
 * back to a snapshot; writes go to writeSelection(), which reduces the new value to the flags that
 * differ and passes those to the store's setters. The binding keeps a plain pointer, so the store
 * must outlive it.
 */
#include "ui/main_window/ItemRowBinding.h"

#include "state/CleanerStore.h"

#include <algorithm>

namespace {

// The hint saves a search while the item has not moved. The result points into the store's list,
// so use it before that list changes.
const CleanupItem* findItem(const CleanerStore& store, const Identifier& id, int hint)
{
    const auto& items = store.cleanupItems();
    if (hint >= 0 && size_t(hint) < items.size() && items[size_t(hint)].id == id)
        return &items[size_t(hint)];
    const auto it =
        std::find_if(items.begin(), items.end(), [&id](const CleanupItem& item) { return item.id == id; });
    return it == items.end() ? nullptr : &*it;
}

void writeSelection(CleanerStore& store, const CleanupItem& next, int hint)
{
    const CleanupItem* current = findItem(store, next.id, hint);
    if (!current)
        return;

    // Differences are gathered before any setter runs, since `current` points into the store's
    // list. Targets the current item no longer has are skipped.
    std::vector<std::pair<Identifier, bool>> changedTargets;
    for (const auto& target : next.targets) {
        const auto shown = std::find_if(current->targets.begin(), current->targets.end(),
                                        [&target](const CleanupTarget& t) { return t.id == target.id; });
        if (shown != current->targets.end() && shown->isSelected != target.isSelected)
            changedTargets.emplace_back(target.id, target.isSelected);
    }
    const bool itemChanged = current->isSelected != next.isSelected;
    if (!itemChanged && changedTargets.empty())
        return;

    const bool uniform =
        std::all_of(next.targets.begin(), next.targets.end(),
                    [&next](const CleanupTarget& t) { return t.isSelected == next.isSelected; });
    // With item and targets A and B all on in the store, a value with only B off is not uniform
    // and writes just B; a value with everything off takes this branch and makes one call. An item
    // without targets counts as uniform.
    if (uniform || changedTargets.empty()) {
        store.setItemSelected(next.id, next.isSelected);
        return;
    }
    for (const auto& [targetId, selected] : changedTargets)
        store.setTargetSelected(next.id, targetId, selected);
}

} // namespace

Binding<CleanupItem> itemRowBinding(CleanerStore& store, int index)
{
    const auto& items = store.cleanupItems();
    // Built for an index the caller just read; an index out of range binds to an item that never exists.
    CleanupItem built = index >= 0 && size_t(index) < items.size() ? items[size_t(index)] : CleanupItem{};
    const Identifier id = built.id;
    CleanerStore* owner = &store;
    return Binding<CleanupItem>{
        [owner, id, index, built] {
            const CleanupItem* current = findItem(*owner, id, index);
            return current ? *current : built;
        },
        [owner, index](const CleanupItem& next) { writeSelection(*owner, next, index); }};
}
