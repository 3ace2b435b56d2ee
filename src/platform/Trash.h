#pragma once

#include <QString>
#include <filesystem>
#include <system_error>

namespace platform {

// Renames target into trashFolder (created with mode 0700 when missing) under a name that does not exist
// there yet: the target's own name, else "name 2.ext", "name 3.ext" and so on. Nothing is ever replaced.
// A target that is a link is moved as the link. A target on another file system than the trash folder
// fails with EXDEV and stays where it was. On success the destination is written to movedTo when given.
std::error_code moveToTrash(const std::filesystem::path& target, const std::filesystem::path& trashFolder,
                            std::filesystem::path* movedTo = nullptr);

// The user's Trash in the given home folder.
std::filesystem::path homeTrashFolder(const std::filesystem::path& home);

// Deletes target for good, a folder with everything in it. No link is followed: every folder from the
// root down to the target is opened with O_NOFOLLOW, and every removal is relative to a descriptor of
// the folder that holds the entry. A target that is a link is removed as the link. The path must be
// absolute; "." and ".." are resolved lexically first. When some entries inside a folder cannot be
// removed, the others still are and the first error is returned.
std::error_code removePermanently(const std::filesystem::path& target);

// The description shown for a failed move or removal; a move across file systems gets a sentence of its
// own because the system's words for it ("Invalid cross-device link") do not say what happened.
QString trashErrorDescription(const std::error_code& error);

} // namespace platform
