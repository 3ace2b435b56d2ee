#pragma once

#include <system_error>

namespace platform {

// Why an act on a file was refused for safety, beside the system's own error numbers.
enum class SafetyError {
    linkOnTheWay = 1,        // a folder on the way to the entry is a symbolic link
    changedSinceScan,        // the entry is no longer the object the scan saw
    folderIsLink,            // the destination folder (the Trash, the disabled login items) is a link
    notAFolder,              // the destination folder is something other than a folder
    outputTooLarge,          // a tool wrote more than the runner keeps
    otherFileSystem,         // a removal met a mount point of another file system, which it never enters
    moveRefusedByFileSystem, // the file system refuses to move the folder within itself (EXDEV)
};

const std::error_category& safetyCategory();
std::error_code make_error_code(SafetyError error);

// Gone before it could be acted on: only "no such entry" and "not a folder" on the way say so; every other
// error (no permission, a name too long) leaves the entry where it may still be and is a failure.
bool isVanished(const std::error_code& error);

} // namespace platform

template <> struct std::is_error_code_enum<platform::SafetyError> : std::true_type
{
};
