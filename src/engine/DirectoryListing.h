#pragma once

#include <QString>
#include <filesystem>
#include <optional>
#include <vector>

// One folder's direct entries (no descent), for the scanners that look at a folder's children only.
namespace CleanerService {

// The entries sorted by name bytes, so results do not depend on the file system's order. Nothing when
// the folder cannot be listed (missing, not a folder, or not readable per platform::services()).
// Hidden entries are names beginning with ".".
std::optional<std::vector<std::filesystem::path>> directoryEntries(const std::filesystem::path& folder,
                                                                   bool includeHidden);

// The path with "." and ".." resolved and no trailing separator, without touching the disk.
std::filesystem::path standardizedPath(const std::filesystem::path& path);

// A path as text for display only; bytes that are not UTF-8 show as replacement characters.
QString pathText(const std::filesystem::path& path);

} // namespace CleanerService
