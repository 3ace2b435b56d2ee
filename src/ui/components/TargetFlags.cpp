#include "ui/components/TargetFlags.h"

namespace {
// Beyond this many separate runs of changed rows one range covering them all is cheaper for the view.
constexpr size_t maximumRuns = 32;
} // namespace

namespace TargetFlags {

std::vector<std::pair<int, int>> update(std::vector<bool>& flags, const TargetList& targets)
{
    std::vector<std::pair<int, int>> runs;
    const std::vector<bool>& now = targets.flags();
    for (size_t t = 0; t < now.size(); ++t) {
        if (flags[t] == now[t])
            continue;
        flags[t] = now[t];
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
