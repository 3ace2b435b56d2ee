#pragma once

#include "engine/Models.h"

#include <utility>
#include <vector>

// The targets' selection flags as a list model last announced them, so that a changed record announces only
// the rows whose flag changed.
namespace TargetFlags {

std::vector<bool> of(const std::vector<CleanupTarget>& targets);
// Brings flags up to the targets (as many of them) and returns the changed rows as runs [first, last] of
// neighbouring rows, or one run covering them all where separate runs would be too many.
std::vector<std::pair<int, int>> update(std::vector<bool>& flags, const std::vector<CleanupTarget>& targets);

} // namespace TargetFlags
