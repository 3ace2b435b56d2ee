#pragma once

#include "engine/Models.h"

#include <array>
#include <vector>

// The engine's one row per module: how it is stored, what it is called, what a scan says while it runs
// and which scanner it runs. Texts are the translation table's keys; the smart scan runs the others.
struct ModuleRow
{
    CleanerModule module;
    const char* raw;
    const char* title;
    const char* subtitle;
    const char* stageStart;
    const char* stageDone;
    // Throws platform::CancellationError where the scanner does; null for the smart scan.
    std::vector<CleanupItem> (*scan)(const MemorySnapshot& memory);
};

const std::array<ModuleRow, 8>& moduleRows();
const ModuleRow& moduleRow(CleanerModule module);
