#pragma once

#include "engine/Models.h"

#include <QString>

// What the page of a module shows under its header.
enum class PageBody { smartScan, cleanupList, largeFileBrowser, appUninstallerList, loginItems, memory };

// The window's one row per module: its symbol and accent colour (the sidebar, the module header and the
// module summary draw with them), the module header's headline and description (translation keys) and
// the body of its page.
struct ModuleStyle
{
    CleanerModule module;
    const char* symbol;
    Tint tint;
    const char* headline;
    const char* description;
    PageBody body;
};

const ModuleStyle& moduleStyle(CleanerModule module);

QString symbol(CleanerModule module);
Tint tint(CleanerModule module);
