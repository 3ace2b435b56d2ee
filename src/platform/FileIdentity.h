#pragma once

#include <cstdint>

namespace platform {

enum class EntryType : uint8_t { regular, directory, symlink, other };

// Which object an entry is: the same device, inode and type mean the same file, whatever its name.
struct FileIdentity
{
    uint64_t device = 0;
    uint64_t inode = 0;
    EntryType type = EntryType::other;

    bool operator==(const FileIdentity&) const = default;
};

} // namespace platform
