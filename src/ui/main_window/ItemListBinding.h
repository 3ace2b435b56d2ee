#pragma once

#include "engine/Models.h"
#include "ui/components/Binding.h"

#include <vector>

class CleanerStore;

// A binding to the store's whole cleanupItems list, for the pre-clean sheet. Reading gives the current list;
// writing a list changes only selection flags, item by item through the row binding's rules (matched by
// identifier; items that are gone are left alone), so a stale copy never puts back results a rescan
// replaced.
Binding<std::vector<CleanupItem>> itemListBinding(CleanerStore& store);
