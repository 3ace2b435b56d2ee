#pragma once

#include "platform/FileIdentity.h"
#include "platform/FolderDescriptor.h"

#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace platform {

// Renames name in the folder open at from to newName in the folder open at to, failing with EEXIST
// rather than replacing anything; a link is moved as the link. Fails with EXDEV across file systems,
// leaving the entry where it was.
std::error_code moveWithoutReplacingAt(int from, const std::string& name, int to, const std::string& newName);

// Opens a destination folder (the Trash, a login-item folder) from "/" without following links, creating
// its last component with mode when it is missing. A link or anything else than a folder at the last
// component is refused (SafetyError::folderIsLink, SafetyError::notAFolder).
std::error_code openDestinationFolder(const std::filesystem::path& folder, unsigned mode,
                                      FolderDescriptor& opened);

// Moves the entry at source into the folder open at destination under newName, never replacing
// anything, through descriptors opened from "/". When expected is given, the entry must still be that
// object (SafetyError::changedSinceScan otherwise).
std::error_code moveIntoFolder(const std::filesystem::path& source,
                               const std::optional<FileIdentity>& expected, int destination,
                               const std::string& newName);

// The system's description of an error, for messages.
QString errorDescription(const std::error_code& error);

} // namespace platform
