#pragma once

#include "platform/FileIdentity.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Single entries and single listings, read as the walker reads them: never through a symbolic link,
// sizes as allocated sizes, paths as OS bytes.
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
    int64_t birthNanoseconds = 0; // 0 where the file system records no birth time

    FileIdentity identity() const { return {device, inode, type, birthNanoseconds}; }
};

// lstat of the path itself; nothing when it cannot be read.
std::optional<EntryStatus> entryStatus(const std::filesystem::path& path);

// Existence as the user sees it: follows links, so a dangling link does not exist.
bool pathExists(const std::filesystem::path& path);

// The same two for name in an open folder (see platform/FolderDescriptor.h), so that many entries of
// one folder are looked at without walking their whole path again for each.
std::optional<EntryStatus> entryStatusAt(int folder, const std::string& name);
bool pathExistsAt(int folder, const std::string& name);

struct DirectoryEntry
{
    std::filesystem::path path;        // folder / name
    std::optional<EntryStatus> status; // nothing when the entry could not be examined
};

// The immediate children of a folder (never "." or ".."); names beginning with "." are left out unless
// includeHidden. Nothing when the folder cannot be opened (missing, unreadable, a link, not a folder).
std::optional<std::vector<DirectoryEntry>> listDirectory(const std::filesystem::path& folder,
                                                         bool includeHidden = false);

// The paths listDirectory gives, as text and without examining each entry: for callers that only
// need the names (text takes a fraction of the memory of a std::filesystem::path).
std::optional<std::vector<std::string>> listPaths(const std::filesystem::path& folder,
                                                  bool includeHidden = false);

// "." and "..", which no listing or walk reports.
inline bool isDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace platform
