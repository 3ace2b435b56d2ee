#pragma once

#include "platform/FileMoves.h"
#include "platform/FolderDescriptor.h"

#include <cstddef>
#include <string>
#include <system_error>
#include <vector>

namespace platform {

// Removes a folder tree without recursion, never leaving the file system it starts on. Each level keeps
// its name, its look and the names still to remove; only the deepest few levels hold a descriptor,
// deeper ones being reached again through "..", checked against the level's recorded look. Entries that
// are gone by the time they are reached need no removal; every other error is kept, so the target fails
// even when only something deep inside it stayed.
class TreeRemoval
{
public:
    // Folders held open at once.
    static constexpr std::size_t openFolderLimit = 32;

    // base: the open folder that holds the tree's root.
    explicit TreeRemoval(int base);

    // Removes the folder name in base, which must still be the object look describes.
    std::error_code run(const std::string& name, const EntryLook& look);

    // One name of a listing with the type the listing gave (DT_UNKNOWN where the file system gives none).
    struct Listed
    {
        std::string name;
        unsigned char type;
    };

private:
    struct Level
    {
        std::string name;
        EntryLook look;
        FolderDescriptor fd;
        std::vector<Listed> pending;
        bool listed = false;
    };

    void note(const std::error_code& error);
    bool matches(const EntryLook& now, const EntryLook& recorded) const;
    bool isStill(int fd, const EntryLook& recorded) const;
    std::error_code enter(int parent, const std::string& name, const EntryLook* expected);
    std::error_code removeChild(int folder, const Listed& child);
    std::error_code leave();

    int base_;
    // Removing entries copies their folders up on an overlay, which gives the folders new birth times.
    bool copiesUp_;
    EntryLook root_;
    std::vector<Level> levels_;
    std::error_code first_;
};

// Deletes name in the folder open at folder (lying at place) for good, when it is still the expected
// object and on that file system: anything but a folder by unlink, a folder with everything in it.
ActOutcome removeEntry(int folder, const FileSystemPlace& place, const std::string& name,
                       const FileIdentity* expected);

} // namespace platform
