#pragma once

#include <filesystem>
#include <optional>

// Scan roots resolved once, so that everything handed out below them lies in real folders only and
// acting on it never needs to follow a link.
namespace platform {

// The folder at path with every link on the way to it, and at it, followed: a path whose every
// component is a real folder. Nothing when it is missing, cannot be resolved or is not a folder.
std::optional<std::filesystem::path> resolvedFolder(const std::filesystem::path& path);

// The entry at path in its real folder: the folders on the way are resolved as resolvedFolder does,
// the last component is kept as it is (a link stays the link). Nothing when the folder holding it
// cannot be resolved.
std::optional<std::filesystem::path> realLocation(const std::filesystem::path& path);

// The user's home folder resolved as resolvedFolder does, or as given when that fails.
std::filesystem::path resolvedHome();

} // namespace platform
