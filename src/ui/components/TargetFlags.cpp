#include "ui/components/TargetFlags.h"

namespace {
// Beyond this many separate runs of changed rows one range covering them all is cheaper for the view.
constexpr size_t maximumRuns = 32;
} // namespace

namespace TargetFlags {

std::vector<bool> of(const std::vector<CleanupTarget>& targets)
{
    std::vector<bool> flags;
    flags.reserve(targets.size());
    for (const CleanupTarget& target : targets)
        flags.push_back(target.isSelected);
    return flags;
}

std::vector<std::pair<int, int>> update(std::vector<bool>& flags, const std::vector<CleanupTarget>& targets)
{
    std::vector<std::pair<int, int>> runs;
    for (size_t t = 0; t < targets.size(); ++t) {
        if (flags[t] == targets[t].isSelected)
            continue;
        flags[t] = targets[t].isSelected;
        if (!runs.empty() && runs.back().second == int(t) - 1)
            runs.back().second = int(t);
        else
            runs.emplace_back(int(t), int(t));
    }
    if (runs.size() > maximumRuns)
        runs = {{runs.front().first, runs.back().second}};
    return runs;
}

} // namespace TargetFlags
