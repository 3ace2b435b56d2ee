#pragma once

#include "platform/FileIdentity.h"
#include "platform/FileSystemPlace.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

// Acting on files through folder descriptors: every folder from "/" down is opened with
// O_NOFOLLOW | O_DIRECTORY, so a link put anywhere on the way after the scan stops the act instead of
// leading it elsewhere, and every change is made relative to the descriptor of the folder that holds
// the entry.
namespace platform {

// The flags every folder is opened with: O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC.
extern const int folderOpenFlags;

// errno as an error code.
std::error_code lastError();

// One open folder, closed with the object.
class FolderDescriptor
{
public:
    FolderDescriptor() = default;
    explicit FolderDescriptor(int fd) : fd_(fd) {}
    ~FolderDescriptor() { reset(); }
    FolderDescriptor(FolderDescriptor&& other) noexcept : fd_(other.release()) {}
    FolderDescriptor& operator=(FolderDescriptor&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    FolderDescriptor(const FolderDescriptor&) = delete;
    FolderDescriptor& operator=(const FolderDescriptor&) = delete;

    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    void reset(int fd = -1);
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_ = -1;
};

// The entry type of an lstat mode (st_mode).
EntryType entryTypeOfMode(unsigned mode);

// The folder at relative ("a/b/c") below the open folder base, one component at a time, refusing a link
// in any of them.
std::error_code openFolderBelow(int base, const std::string& relative, FolderDescriptor& opened);

// Opens the folder at an absolute path, every component without following a link. A link on the way
// gives SafetyError::linkOnTheWay; a missing component or a file in the way gives ENOENT or ENOTDIR.
std::error_code openFolderFromRoot(const std::filesystem::path& folder, FolderDescriptor& opened);

// Opens the folder holding target (as openFolderFromRoot) and gives the target's own name in it.
// "." and ".." are resolved lexically first; a trailing "/" names the entry itself.
std::error_code openParentFromRoot(const std::filesystem::path& target, FolderDescriptor& parent,
                                   std::string& name);

// Opens the folder called name in parent, creating it with mode when it is missing. A link there gives
// SafetyError::folderIsLink, anything else that is not a folder SafetyError::notAFolder; neither is
// followed or replaced.
std::error_code openOrCreateFolderAt(int parent, const std::string& name, unsigned mode,
                                     FolderDescriptor& opened);

// What statx says of an entry itself (never through a link).
struct EntryLook
{
    FileIdentity identity;
    FileSystemPlace place;
    int64_t allocatedBytes = 0;
    int64_t modifiedSeconds = 0;
    int32_t modifiedNanoseconds = 0;
};

// The entry name in parent; an empty name looks at the open folder parent itself.
std::error_code lookAt(int parent, const std::string& name, EntryLook& look);

// What lstat says of name in parent, with the birth time where the file system records one.
std::error_code identityAt(int parent, const std::string& name, FileIdentity& identity);

// What the entry at an absolute path is, reached from "/" without following a link, so that paths longer
// than the system takes in one call are looked at too. Nothing when it cannot be reached.
std::optional<FileIdentity> identityOf(const std::filesystem::path& path);

// The entry at name is still the expected object: SafetyError::changedSinceScan when it is another one,
// the system's error (ENOENT when it is gone) when it cannot be looked at.
std::error_code checkIdentityAt(int parent, const std::string& name, const FileIdentity& expected);

} // namespace platform
