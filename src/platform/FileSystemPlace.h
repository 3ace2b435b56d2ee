#pragma once

#include <cstdint>
#include <optional>

struct statx;

namespace platform {

// Where an entry lies among the mounted file systems: its device, and its mount where the kernel names
// one (statx STATX_MNT_ID).
struct FileSystemPlace
{
    uint64_t device = 0;
    std::optional<uint64_t> mount;
};

// The place statx gave.
FileSystemPlace placeOf(const struct statx& info);

// Two entries lie on one file system: the same mount where both know theirs, else the same device. The
// mount decides because an overlay gives its files their layer's device and its folders its own, all on
// one mount, while a bind mount of one file keeps the device and changes the mount.
bool sameFileSystem(const FileSystemPlace& a, const FileSystemPlace& b);

// The file system of the folder open at fd copies an entry to another layer when the entry, or a folder
// it holds, changes (overlayfs): the copy keeps its device and inode but gets a new birth time.
bool copiesUpOnChange(int fd);

} // namespace platform
