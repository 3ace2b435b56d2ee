#pragma once

#include "engine/Models.h"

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

// The allocated bytes already measured per target, each path once: a target whose path equals or lies
// inside another given target's adds nothing. Sorts once, so it stays fast for many targets.
int64_t distinctBytes(std::vector<const CleanupTarget*> targets);

// What the disk bar counts as cleanable: every target of the cleanable items, selected or not, each path
// once. Memory items are left out; their bytes are memory, not disk.
// Items the admits test turns down are left out, so callers count a part of a list without copying it.
using ItemTest = std::function<bool(const CleanupItem&)>;
int64_t cleanableBytes(const std::vector<CleanupItem>& items, const ItemTest& admits = {});

// What a clean of the items would free: the selected targets of the selected, cleanable items, each path
// once, plus the estimate of a selected memory item.
int64_t selectedBytes(const std::vector<CleanupItem>& items, const ItemTest& admits = {});

// How many paths a clean of the items would act on: the selected targets of the selected, cleanable items
// on disk, each path once, a path equal to or inside another selected one counting with it.
int64_t selectedPaths(const std::vector<CleanupItem>& items, const ItemTest& admits = {});

} // namespace CleanerService
