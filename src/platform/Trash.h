#pragma once

#include "platform/FileIdentity.h"
#include "platform/FileMoves.h"
#include "platform/FolderDescriptor.h"
#include "platform/RemovalChunks.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {

// Moves to the Trash and permanent removals of many targets. The folder holding the last target stays
// open, so the targets of one folder (the Trash's own entries, a cache folder's) reach their folder
// from "/" once; the Trash is opened once too. Every folder is opened from "/" without following a
// link (SafetyError::linkOnTheWay), and each target must still be the object the scan saw
// (SafetyError::changedSinceScan).
class TargetActs
{
public:
    explicit TargetActs(std::filesystem::path trashFolder = {});

    // Renames target into the Trash under a name that does not exist there yet: the target's own name,
    // else "name 2.ext", "name 3.ext" and so on, through moveEntry, so nothing is replaced and nothing
    // else is carried off. The Trash is created with mode 0700 when missing; a Trash that is a link or
    // not a folder is refused (SafetyError::folderIsLink, SafetyError::notAFolder). A target that is a
    // link is moved as the link. A target on another file system than the Trash fails with EXDEV and
    // stays where it was; a folder that its own file system refuses to move (an overlay's lower layer)
    // fails with SafetyError::moveRefusedByFileSystem.
    ActOutcome moveToTrash(std::string_view target, const std::optional<FileIdentity>& expected);

    // Deletes target for good, a folder with everything in it, every removal relative to a descriptor
    // of the folder that holds the entry; a target that is a link is removed as the link. The path must
    // be absolute; "." and ".." are resolved lexically first. Trees of any depth are removed with a
    // bounded number of open folders. A removal stays on the target's own mount: a folder of another
    // one inside it (a mount point) is neither entered nor removed, and the target fails with
    // SafetyError::otherFileSystem; so does a target that is itself a mount point. When some entries
    // cannot be removed, the others still are and the first error is returned.
    ActOutcome removePermanently(std::string_view target, const std::optional<FileIdentity>& expected);

    // Deletes every target for good as removePermanently does, one outcome for each, in order. The targets
    // that follow one another in one folder are a run: the folder is opened once, and a long run is
    // shared out among a few threads (each target still looked at just before its removal), so no
    // target of a run may depend on the removal of another.
    std::vector<ActOutcome> removeAllPermanently(const std::vector<Removal>& removals);

private:
    // The folder holding target, kept open for the next target in it, and the target's name there.
    std::error_code openParent(std::string_view target, std::string& name);

    std::filesystem::path trashFolder_;
    FolderDescriptor trash_;
    std::string heldPath_; // the folder as the targets name it
    FolderDescriptor held_;
    FileSystemPlace heldPlace_;
};

// The user's Trash in the given home folder.
std::filesystem::path homeTrashFolder(const std::filesystem::path& home);

// One target, through a TargetActs of its own. On success the destination is written to movedTo when
// given.
std::error_code moveToTrash(const std::filesystem::path& target, const std::filesystem::path& trashFolder,
                            std::filesystem::path* movedTo = nullptr,
                            const std::optional<FileIdentity>& expected = std::nullopt);
std::error_code removePermanently(const std::filesystem::path& target,
                                  const std::optional<FileIdentity>& expected = std::nullopt);

} // namespace platform
