#include "engine/FileCandidates.h"

#include "engine/DiskFigures.h"
#include "engine/Localization.h"
#include "engine/Measuring.h"

#include <algorithm>

namespace CleanerService {

std::vector<FileCandidate> makeFileCandidates(const std::vector<CleanupItem>& items, CandidateDates dates)
{
    // Pointers, not copies: a trash can hold a hundred thousand targets, of which eight are shown.
    std::vector<const CleanupTarget*> targets;
    for (const auto& item : items) {
        if (item.module == CleanerModule::memoryOptimization)
            continue;
        for (const auto& target : item.targets) {
            if (target.bytes >= 1)
                targets.push_back(&target);
        }
    }
    // A path named twice or lying inside another target would show its bytes a second time.
    const std::vector<char> covered = coveredTargets(targets);
    std::vector<const CleanupTarget*> distinct;
    for (size_t i = 0; i < targets.size(); ++i) {
        if (!covered[i])
            distinct.push_back(targets[i]);
    }
    std::stable_sort(distinct.begin(), distinct.end(),
                     [](const CleanupTarget* a, const CleanupTarget* b) { return a->bytes > b->bytes; });
    if (distinct.size() > 8)
        distinct.resize(8);

    std::vector<FileCandidate> candidates;
    candidates.reserve(distinct.size());
    for (const CleanupTarget* target : distinct) {
        const QString modified =
            dates == CandidateDates::readNow ? relativeDate(modificationDate(target->url)) : target->modified;
        candidates.push_back({newIdentifier(), target->name, target->location, formattedBytes(target->bytes),
                              modified, target->symbol, target->url});
    }
    return candidates;
}

} // namespace CleanerService
