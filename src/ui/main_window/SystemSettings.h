#pragma once

#include <QString>
#include <filesystem>
#include <vector>

// Hand-offs to the system's settings panes. Each tries its links in order and stops at the first that the
// desktop opens; when none opens, the settings application itself is asked to open. Nothing is reported.
namespace SystemSettings {

const std::vector<QString>& fullDiskAccessLinks();
const std::vector<QString>& loginItemsLinks();
const std::filesystem::path& applicationPath();

void openFirst(const std::vector<QString>& links);
void openFullDiskAccess();
void openLoginItems();

} // namespace SystemSettings
