#pragma once

#include "engine/Models.h"
#include "engine/PathCover.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Byte counts over several items, where two items may offer the same folder or one inside another: every
// byte on disk is counted once.
namespace CleanerService {

// The form in which two targets' paths are compared: "." and ".." resolved, trailing separators dropped.
std::string comparablePath(const std::filesystem::path& url);

// Which of the targets are not paths of their own: a target whose path equals an earlier one's or lies
// inside another given target's.
PathCover targetCover(const std::vector<const CleanupTarget*>& targets);

// The allocated bytes already measured per target, each path once: a target whose path equals or lies
// inside another given target's adds nothing.
int64_t distinctBytes(std::vector<const CleanupTarget*> targets);

// What the disk bar counts as cleanable: every target of the cleanable items, selected or not, each path
// once. Memory items are left out; their bytes are memory, not disk.
// Items the admits test turns down are left out, so callers count a part of a list without copying it.
using ItemTest = std::function<bool(const CleanupItem&)>;
int64_t cleanableBytes(const std::vector<CleanupItem>& items, const ItemTest& admits = {});

// What a clean of the items would free: the selected targets of the selected, cleanable items, each path
// once, plus the estimate of a selected memory item.
int64_t selectedBytes(const std::vector<CleanupItem>& items, const ItemTest& admits = {});

// The paths a clean of the items acts on: the selected targets of the selected, cleanable items, memory
// items left out, in list order. A path equal to or inside another selected one is not among them; it
// goes with the path that holds it.
std::vector<const CleanupTarget*> selectedDistinctTargets(const std::vector<CleanupItem>& items,
                                                          const ItemTest& admits = {});

} // namespace CleanerService
