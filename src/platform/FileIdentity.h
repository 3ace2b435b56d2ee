#pragma once

#include <cstdint>

namespace platform {

enum class EntryType : uint8_t { regular, directory, symlink, other };

// Which object an entry is, whatever its name. The birth time tells a reused inode from the file that
// held it before; it is 0 where the file system records none (or where a copy-up changed it).
struct FileIdentity
{
    uint64_t device = 0;
    uint64_t inode = 0;
    EntryType type = EntryType::other;
    int64_t birthNanoseconds = 0; // since the epoch (statx STATX_BTIME)
};

// The same object: device, inode and type equal, and the birth time where both sides know it. A birth
// time known on one side only (a record made without one) does not tell two objects apart, so there
// the inode is all that does.
inline bool sameObject(const FileIdentity& found, const FileIdentity& expected)
{
    const bool sameBirth = found.birthNanoseconds == expected.birthNanoseconds ||
                           found.birthNanoseconds == 0 || expected.birthNanoseconds == 0;
    return found.device == expected.device && found.inode == expected.inode && found.type == expected.type &&
           sameBirth;
}

// The identity without its birth time, for an object that a copy-up may have given a new one.
inline FileIdentity withoutBirthTime(FileIdentity identity)
{
    identity.birthNanoseconds = 0;
    return identity;
}

} // namespace platform
