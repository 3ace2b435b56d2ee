#pragma once

#include <cstdint>

namespace platform {

enum class EntryType : uint8_t { regular, directory, symlink, other };

// Which object an entry is: the same device, inode, type and birth time mean the same file, whatever its
// name. The birth time tells a reused inode from the file that held it before; it is 0 where the file
// system records none, and then device, inode and type decide alone.
struct FileIdentity
{
    uint64_t device = 0;
    uint64_t inode = 0;
    EntryType type = EntryType::other;
    int64_t birthNanoseconds = 0; // since the epoch (statx STATX_BTIME)

    bool operator==(const FileIdentity&) const = default;
};

} // namespace platform
