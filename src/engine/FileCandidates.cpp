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
    size_t offered = 0;
    for (const auto& item : items)
        offered += item.module == CleanerModule::memoryOptimization ? 0 : item.targets.size();
    targets.reserve(offered); // grown in steps, it could end near twice the size, held beside the cover
    for (const auto& item : items) {
        if (item.module == CleanerModule::memoryOptimization)
            continue;
        for (const auto& target : item.targets) {
            if (target.bytes >= 1)
                targets.push_back(&target);
        }
    }
    // A path named twice or lying inside another target would show its bytes a second time.
    const PathCover cover = targetCover(targets);
    // The eight largest, of equal sizes the first met: what a stable sort by size would put first, kept
    // as they come rather than sorting every target.
    constexpr size_t shown = 8;
    const auto larger = [](const CleanupTarget* a, const CleanupTarget* b) { return a->bytes > b->bytes; };
    std::vector<const CleanupTarget*> distinct;
    distinct.reserve(shown + 1);
    for (size_t i = 0; i < targets.size(); ++i) {
        if (cover.isCovered(i) || (distinct.size() == shown && targets[i]->bytes <= distinct.back()->bytes))
            continue;
        distinct.insert(std::upper_bound(distinct.begin(), distinct.end(), targets[i], larger), targets[i]);
        if (distinct.size() > shown)
            distinct.pop_back();
    }

    std::vector<FileCandidate> candidates;
    candidates.reserve(distinct.size());
    for (const CleanupTarget* target : distinct) {
        const QString modified = dates == CandidateDates::readNow
                                     ? relativeDate(modificationDate(target->url.path()))
                                     : target->modified;
        candidates.push_back({newIdentifier(), target->name, target->location, formattedBytes(target->bytes),
                              modified, target->symbol, target->url.path()});
    }
    return candidates;
}

} // namespace CleanerService
