#pragma once

#include "platform/FileIdentity.h"
#include "platform/FileMoves.h"
#include "platform/FileSystemPlace.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A target to delete for good and the object it must still be; a path is absolute.
struct Removal
{
    std::string_view target;
    FileIdentity expected;
};

// Deletes the removals of one run in the folder open at folder (lying at place), names[i] the name of
// removals[i] there, each as removeEntry does, outcomes[i] its outcome. A long run is shared out in
// chunks among the folder work pool's threads, so no removal of a run may depend on another.
void removeRun(int folder, const FileSystemPlace& place, const Removal* removals,
               const std::vector<std::string>& names, ActOutcome* outcomes);

} // namespace platform
