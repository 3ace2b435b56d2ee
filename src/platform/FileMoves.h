#pragma once

#include <QString>
#include <filesystem>
#include <system_error>

namespace platform {

// Renames source to destination on the same file system, failing with EEXIST rather than replacing
// anything at destination; a link is moved as the link. Fails with EXDEV across file systems, leaving
// the source where it was.
std::error_code moveWithoutReplacing(const std::filesystem::path& source,
                                     const std::filesystem::path& destination);

// The system's description of an error, for messages.
QString errorDescription(const std::error_code& error);

} // namespace platform
