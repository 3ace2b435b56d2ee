#pragma once

#include "engine/Models.h"
#include "ui/components/Binding.h"

// The item checkbox of every item-level row. It reads ticked only while the item is selected and at least
// one of its targets is; ticking or unticking sets the item's flag and then every target's flag, each as its
// own write through the item binding.
Binding<bool> selectionBinding(const Binding<CleanupItem>& item);

// True when at least one target is selected.
bool anyTargetSelected(const CleanupItem& item);
