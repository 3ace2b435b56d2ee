#pragma once

#include "engine/Models.h"

#include <QString>

// Each module's symbol and accent colour, fixed per module; the sidebar, the module header and the module
// summary draw with them.
QString symbol(CleanerModule module);
Tint tint(CleanerModule module);
