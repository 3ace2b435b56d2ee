#pragma once

#include "platform/FileIdentity.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

// The one way this system reads directories: single listings and recursive walks.
//
// Rules every caller can rely on:
// - Nothing is ever followed through a symbolic link: entries are examined with lstat semantics
//   (fstatat with AT_SYMLINK_NOFOLLOW), folders are opened with O_NOFOLLOW | O_DIRECTORY, and the
//   root of a walk that is itself a link is not walked.
// - Sizes are allocated sizes (st_blocks * 512), never file lengths.
// - A folder that cannot be opened or read is passed over; the walk goes on with the rest.
// - Entries arrive in the order the file system lists them (no sorting).
// - Paths are OS bytes; nothing here goes through QString.
namespace platform {

// What lstat says of one entry itself.
struct EntryStatus
{
    EntryType type = EntryType::other;
    int64_t allocatedBytes = 0;  // st_blocks * 512; meaningful for regular files
    int64_t modifiedSeconds = 0; // content modification time since the epoch (UTC)
    int32_t modifiedNanoseconds = 0;
    uint64_t device = 0;
    uint64_t inode = 0;

    FileIdentity identity() const { return {device, inode, type}; }
};

// lstat of the path itself; nothing when it cannot be read.
std::optional<EntryStatus> entryStatus(const std::filesystem::path& path);

// Existence as the user sees it: follows links, so a dangling link does not exist.
bool pathExists(const std::filesystem::path& path);

struct DirectoryEntry
{
    std::filesystem::path path;        // folder / name
    std::optional<EntryStatus> status; // nothing when the entry could not be examined
};

// The immediate children of a folder (never "." or ".."); names beginning with "." are left out unless
// includeHidden. Nothing when the folder cannot be opened (missing, unreadable, a link, not a folder).
std::optional<std::vector<DirectoryEntry>> listDirectory(const std::filesystem::path& folder,
                                                         bool includeHidden = false);

// One entry met by walkTree. The views point into the walker's own buffers and are valid only during
// the visitor call; copy what must outlive it.
struct WalkEntry
{
    std::string_view path; // the root as given (trailing "/" removed) followed by "/name" per level
    std::string_view name; // last component
    int depth;             // 1 for the root's own children
    EntryType type;
    // Read for regular files (and every entry with WalkOptions::statEveryEntry); null when the entry
    // could not be examined, in which case type is what the directory listing said.
    const EntryStatus* status;
};

enum class WalkAction {
    proceed,         // go on; a folder is entered
    skipDescendants, // go on, but do not enter this folder
    stop             // end the walk now
};

struct WalkOptions
{
    // Names beginning with "." are neither reported nor entered unless this is set.
    bool includeHidden = false;
    // Folders and other non-regular entries are normally typed from the listing alone (no fstatat):
    // set this when the visitor needs their status too.
    bool statEveryEntry = false;
};

enum class WalkResult {
    completed,
    stopped,  // the visitor said stop
    notWalked // the root is not a folder that can be opened
};

// Depth-first walk of everything below root (root itself is not reported). Memory stays bounded by the
// depth of the tree, not the number of entries: one open folder and one path buffer per level. Folders
// nested deeper than the process may hold descriptors open are passed over like unreadable ones.
// Exceptions thrown by the visitor leave the walk cleanly (every folder it opened is closed).
WalkResult walkTree(const std::filesystem::path& root, const WalkOptions& options,
                    const std::function<WalkAction(const WalkEntry&)>& visit);

} // namespace platform
