#pragma once

#include "engine/Models.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <vector>

// The user's launch agents read into login-item records, and what switching them off and on needs.
// startupItems() itself is declared with the other scanners.
namespace CleanerService {

// The records of one folder in listing order; hidden entries and names not ending in ".plist" (any
// letter case) are skipped.
std::vector<StartupItem> launchAgentItems(const std::filesystem::path& folder, bool isEnabled);
// Nothing when the file cannot be read as a property list with a dictionary at its root.
std::optional<StartupItem> launchAgentItem(const std::filesystem::path& file, bool isEnabled);
// The application bundle an agent belongs to: the first ".app" path named by the command or an argument
// that exists, else the installed application whose bundle identifier equals the label in any case.
std::optional<std::filesystem::path> appURLForStartupItem(const QString& label,
                                                          const std::optional<QString>& command,
                                                          const std::optional<QStringList>& arguments);
// Lowercased bundle identifier to bundle, over /Applications and then ~/Applications; later entries win.
QHash<QString, std::filesystem::path> appLookupByBundleID();
QString appDisplayName(const std::filesystem::path& bundle);
// The last dot-separated piece of a label with "-" and "_" read as spaces, e.g. "sync agent".
QString friendlyName(const QString& label, const QString& fallback);

// Where a file named `name` may be moved into `folder`: the name itself while it is free, else the name
// stamped with the current Unix seconds. The stamped name is not checked; the move refuses to replace.
std::filesystem::path uniqueDisabledURL(const std::filesystem::path& name,
                                        const std::filesystem::path& folder);

} // namespace CleanerService
