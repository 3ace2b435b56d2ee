#pragma once

#include "engine/Models.h"

#include <vector>

// The largest files and folders a scan found, shown as "Largest Items" by the scan and by every module's
// share of a smart scan's results.
namespace CleanerService {

// Where a candidate's date text comes from: read afresh from the file system when the scan assembles its
// results, or the text the target already carries when the results are only narrowed to a module (on the
// GUI thread, where no file is read).
enum class CandidateDates { readNow, asScanned };

// At most the eight largest targets of at least one byte, memory items left out; equal sizes keep the
// order in which they were gathered. Each path fills one slot, and a target that lies inside another
// target fills none: the folder holding it stands for it.
std::vector<FileCandidate> makeFileCandidates(const std::vector<CleanupItem>& items,
                                              CandidateDates dates = CandidateDates::readNow);

} // namespace CleanerService
