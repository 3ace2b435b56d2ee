#pragma once

#include "engine/Models.h"

namespace fixtures {

// A scan's result with long English texts everywhere a scan puts text: two items per module (of every
// module the smart scan covers), file candidates, storage, memory figures and applications, login items.
ScanSnapshot longTextSnapshot(CleanerModule scanned);

} // namespace fixtures
