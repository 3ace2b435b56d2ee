#include "ui/components/SelectionBinding.h"

#include <algorithm>

bool anyTargetSelected(const CleanupItem& item)
{
    return item.hasSelectedTarget();
}

Binding<bool> selectionBinding(const Binding<CleanupItem>& item)
{
    return {[item] {
                const CleanupItem current = item.get();
                return current.isSelected && anyTargetSelected(current);
            },
            [item](const bool& value) {
                CleanupItem current = item.get();
                current.isSelected = value;
                item.set(current);
                // Every write is read back first: the owner may have changed more than the one flag (the
                // store's item setter selects the targets too), and a write must not undo that.
                const size_t count = current.targets.size();
                for (size_t index = 0; index < count; ++index) {
                    current = item.get();
                    // The owner may have replaced the targets in between; an index past the end is skipped.
                    if (index >= current.targets.size())
                        break;
                    current.targets[index].isSelected = value;
                    item.set(current);
                }
            }};
}
