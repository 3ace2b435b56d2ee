#pragma once

#include "platform/FileIdentity.h"
#include "platform/FolderDescriptor.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

namespace platform {

// What came of acting on one target.
struct ActOutcome
{
    std::error_code error;
    // The target's own lookup found nothing (or something that is not a folder on its way): it is gone,
    // not failed. Errors met once the target was found never set this.
    bool vanished = false;
    std::string movedAs; // the name the target took in the destination folder
    // Something other than the target was caught by the move and returned to the target's folder under
    // this name, because its own name had been taken meanwhile.
    std::string putBackAs;
};

// "name", then "name 2.ext", "name 3.ext"... as the Trash names entries, cut to fit the longest name the
// system takes without splitting a UTF-8 sequence. Works on the OS's bytes, never on display text.
std::string numberedName(const std::string& name, int number);

// The moves of this system go through one primitive, so that no move can replace an entry or carry off
// one that took the target's place:
// - with renameat2(RENAME_NOREPLACE), the entry is renamed and what arrived is checked against the
//   expected object; anything else goes back under its old name, or "name 2"... when that was taken;
// - where the file system refuses RENAME_NOREPLACE (EINVAL, ENOSYS), the entry is first renamed in its
//   own folder to a fresh unguessable name, recorded durably first (PrivateNameJournal), and checked
//   there; then a file is hard-linked into the destination and its private name unlinked, and a folder
//   renamed onto a name checked free just before (folders cannot be linked). No other program knows
//   the private name, so the link and unlink cannot act on a file saved over the target meanwhile.
// The birth time is compared while the entry is under its own name, just before the move; where the file
// system copies the entry up on the rename (an overlay), what arrived is checked by device, inode and type.
// destinationName(n) gives the n-th name to try in to, an empty text when there is none left (EEXIST).
ActOutcome moveEntry(int from, const std::string& name, const FileIdentity& expected, int to,
                     const std::function<std::string(int attempt)>& destinationName);

// Opens a destination folder (the Trash, a login-item folder) from "/" without following links, creating
// its last component with mode when it is missing. A link or anything else than a folder at the last
// component is refused (SafetyError::folderIsLink, SafetyError::notAFolder).
std::error_code openDestinationFolder(const std::filesystem::path& folder, unsigned mode,
                                      FolderDescriptor& opened);

// Moves the entry at source into the folder open at destination under newName (moveEntry), never
// replacing anything, through descriptors opened from "/". When expected is given, the entry must still
// be that object (SafetyError::changedSinceScan otherwise); else it must stay the object found at the
// look before the move. An entry caught in its place and put back under another name is named in
// putBackAs when given.
std::error_code moveIntoFolder(const std::filesystem::path& source,
                               const std::optional<FileIdentity>& expected, int destination,
                               const std::string& newName, std::string* putBackAs = nullptr);

// The outcome of an act that failed with error; a target found gone counts as vanished.
ActOutcome failedOutcome(const std::error_code& error);

// Puts back every entry that a move through a private name left there (the program was killed between
// its steps): under its own name, or "name 2"... when that is taken, unless it had already arrived.
// Every scan and clean starts with it.
void restorePrivateNames();

} // namespace platform
