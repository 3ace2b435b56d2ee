#pragma once

#include "platform/FileIdentity.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace platform {

// Renames target into trashFolder under a name that does not exist there yet: the target's own name,
// else "name 2.ext", "name 3.ext" and so on. Nothing is ever replaced. Both folders are opened from "/"
// without following a link (SafetyError::linkOnTheWay), the rename is made between their descriptors,
// and the Trash is created with mode 0700 when missing; a Trash that is a link or not a folder is
// refused (SafetyError::folderIsLink, SafetyError::notAFolder). When expected is given, the target must
// still be that object (SafetyError::changedSinceScan). A target that is a link is moved as the link.
// A target on another file system than the trash folder fails with EXDEV and stays where it was. On
// success the destination is written to movedTo when given.
std::error_code moveToTrash(const std::filesystem::path& target, const std::filesystem::path& trashFolder,
                            std::filesystem::path* movedTo = nullptr,
                            const std::optional<FileIdentity>& expected = std::nullopt);

// The user's Trash in the given home folder.
std::filesystem::path homeTrashFolder(const std::filesystem::path& home);

// Deletes target for good, a folder with everything in it. No link is followed: every folder from the
// root down to the target is opened with O_NOFOLLOW (SafetyError::linkOnTheWay otherwise), and every
// removal is relative to a descriptor of the folder that holds the entry. A target that is a link is
// removed as the link. When expected is given, the target must still be that object
// (SafetyError::changedSinceScan). The path must be absolute; "." and ".." are resolved lexically first.
// Trees of any depth are removed with a bounded number of open folders. When some entries inside a
// folder cannot be removed, the others still are and the first error is returned.
std::error_code removePermanently(const std::filesystem::path& target,
                                  const std::optional<FileIdentity>& expected = std::nullopt);

} // namespace platform
