/*
 * Builds a list binding over a store that must outlive it: a read copies the current list, a write
 * passes each entry to a row binding.
 */
#include "ui/main_window/ItemListBinding.h"

#include "state/CleanerStore.h"
#include "ui/main_window/ItemRowBinding.h"

Binding<std::vector<CleanupItem>> itemListBinding(CleanerStore& store)
{
    CleanerStore* owner = &store;
    return Binding<std::vector<CleanupItem>>{[owner] { return owner->cleanupItems(); },
                                             [owner](const std::vector<CleanupItem>& items) {
                                                 // The position is only a lookup hint; each entry is
                                                 // matched by its own identifier.
                                                 for (size_t i = 0; i < items.size(); ++i)
                                                     itemRowBinding(*owner, int(i))(items[i]);
                                             }};
}
