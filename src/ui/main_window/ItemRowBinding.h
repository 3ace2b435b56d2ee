#pragma once

#include "engine/Models.h"
#include "ui/components/Binding.h"

class CleanerStore;

// The binding every item list hands its rows: the element at `index` of the store's cleanupItems.
//
// The row keeps the item's identifier, so a row that outlived a rescan never reads or writes a different
// item that now sits at its index: reading falls back to the item with that identifier wherever it is now,
// and to the value the row was built with when the item is gone. Writing changes only the selection, and
// only through the store's setters by identifier (an item that is gone is left alone):
// - a value whose targets all carry the item's flag, or whose targets are unchanged, selects or deselects
//   the item as a whole;
// - otherwise each target whose flag differs is written, and the item's flag follows its targets.
Binding<CleanupItem> itemRowBinding(CleanerStore& store, int index);
