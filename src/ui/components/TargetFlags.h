#pragma once

#include "engine/Models.h"

#include <utility>
#include <vector>

// The targets' selection flags as a list model last announced them (a copy of TargetList::flags()), so that
// a changed record announces only the rows whose flag changed.
namespace TargetFlags {

// Brings flags up to the targets (as many of them) and returns the changed rows as runs [first, last] of
// neighbouring rows, or one run covering them all where separate runs would be too many.
std::vector<std::pair<int, int>> update(std::vector<bool>& flags, const TargetList& targets);

} // namespace TargetFlags
