#include "platform/FileMoves.h"

#include "platform/PrivateNameJournal.h"
#include "platform/SafetyError.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <linux/fs.h>
#include <mutex>
#include <random>
#include <shared_mutex>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {
namespace {

// Names tried when something caught by a move goes back to its folder.
constexpr int kPutBackAttempts = 1000;

std::error_code errorOf(int value)
{
    return {value, std::generic_category()};
}

// Cuts a byte string to at most length bytes without splitting a UTF-8 sequence, so that a shortened
// name stays as readable as the original.
std::string cutToLength(const std::string& text, std::size_t length)
{
    if (text.size() <= length)
        return text;
    std::size_t end = length;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

std::error_code renameWithoutReplacing(int from, const std::string& name, int to, const std::string& newName)
{
#ifdef SYS_renameat2
    if (::syscall(SYS_renameat2, from, name.c_str(), to, newName.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    return lastError();
#else
    return errorOf(ENOSYS);
#endif
}

bool isRefused(const std::error_code& error)
{
    return error == std::errc::invalid_argument || error == std::errc::function_not_supported;
}

bool isFree(int folder, const std::string& name, std::error_code& error)
{
    struct stat info
    {
    };
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
        return false;
    if (errno != ENOENT)
        error = lastError();
    return errno == ENOENT;
}

// A name in the target's own folder that no other program can know beforehand.
std::string privateName()
{
    std::random_device random;
    char text[32];
    std::snprintf(text, sizeof text, ".brimlora-%08x%08x", unsigned(random()), unsigned(random()));
    return text;
}

// Moves the private name from the folder from to newName in to, without renameat2: a file by a hard
// link (which never replaces) and the unlink of its private name, a folder by a rename onto a name
// checked free just before, which can replace at most an empty folder made in between. A name in use
// gives EEXIST.
std::error_code placeWithoutRenameat2(int from, const std::string& hidden, EntryType type, int to,
                                      const std::string& newName)
{
    if (type != EntryType::directory) {
        if (::linkat(from, hidden.c_str(), to, newName.c_str(), 0) != 0)
            return lastError();
        if (::unlinkat(from, hidden.c_str(), 0) != 0) {
            const auto error = lastError();
            ::unlinkat(to, newName.c_str(), 0);
            return error;
        }
        return {};
    }
    std::error_code error;
    if (!isFree(to, newName, error))
        return error ? error : errorOf(EEXIST);
    if (::renameat(from, hidden.c_str(), to, newName.c_str()) != 0) {
        const int value = errno;
        // Taken meanwhile by a folder with something in it, or by a file.
        return value == ENOTEMPTY || value == ENOTDIR || value == EISDIR ? errorOf(EEXIST) : errorOf(value);
    }
    return {};
}

// The journal of a move through a private name and its record, noted before each placement of a file:
// a hard link and an unlink are two steps, and a run cut short between them must learn that the entry
// already arrived.
struct JournalNote
{
    const PrivateNameJournal& journal;
    PrivateNameRecord& record;

    void placing(int folder, const std::string& name, EntryType type) const
    {
        // A folder is placed by one rename. A note that cannot be written leaves at worst a second link.
        if (type != EntryType::directory && !PrivateNameJournal::placing(folder, name, record))
            journal.write(record);
    }
};

// Moves the journal's records and the moves through private names apart: a run puts entries back only
// while no move is under way.
std::shared_mutex& journalUse()
{
    static std::shared_mutex use;
    return use;
}

// Returns what sits at name in from to the folder back under its old name, else the next free numbered
// one. The name it took, or nothing when it could not be moved at all.
std::optional<std::string> putBack(int from, const std::string& name, int back, const std::string& oldName,
                                   bool withoutRenameat2, const JournalNote* note = nullptr)
{
    FileIdentity what;
    if (withoutRenameat2 && identityAt(from, name, what))
        return std::nullopt;
    for (int attempt = 1; attempt <= kPutBackAttempts; ++attempt) {
        const std::string candidate = numberedName(oldName, attempt);
        if (note)
            note->placing(back, candidate, what.type);
        const auto error = withoutRenameat2 ? placeWithoutRenameat2(from, name, what.type, back, candidate)
                                            : renameWithoutReplacing(from, name, back, candidate);
        if (!error)
            return candidate;
        if (error != std::errc::file_exists)
            return std::nullopt;
    }
    return std::nullopt;
}

// Turns the outcome of a put-back into the refusal it ends in.
ActOutcome caughtAndPutBack(const std::optional<std::string>& putAs, const std::string& oldName)
{
    ActOutcome outcome;
    outcome.error = SafetyError::changedSinceScan;
    if (putAs && *putAs != oldName)
        outcome.putBackAs = *putAs;
    return outcome;
}

// EXDEV between two folders of one file system: the file system itself refuses to move the folder (an
// overlay without redirect_dir moving a folder of its lower layer), which is not the other file system
// the error number names.
std::error_code explained(const std::error_code& error, int from, int to, EntryType type)
{
    if (error != std::errc::cross_device_link || type != EntryType::directory)
        return error;
    EntryLook source;
    EntryLook destination;
    if (lookAt(from, "", source) || lookAt(to, "", destination) ||
        !sameFileSystem(source.place, destination.place))
        return error;
    return SafetyError::moveRefusedByFileSystem;
}

// What a move must find where the entry arrived: the object checked under its scanned name, without the
// birth time where the file system copies the entry up on the rename (which gives it a new one).
FileIdentity arrivalOf(int from, const FileIdentity& expected)
{
    return copiesUpOnChange(from) ? withoutBirthTime(expected) : expected;
}

ActOutcome moveThroughPrivateName(int from, const std::string& name, const FileIdentity& expected, int to,
                                  const std::function<std::string(int attempt)>& destinationName)
{
    ActOutcome outcome;
    std::string hidden = privateName();
    std::error_code error;
    if (!isFree(from, hidden, error)) {
        outcome.error = error ? error : errorOf(EEXIST);
        return outcome;
    }
    // Recorded before the rename: a run cut short anywhere below leaves the record, and the next scan or
    // clean puts the entry back under its name.
    const std::shared_lock moving(journalUse());
    const PrivateNameJournal journal;
    PrivateNameRecord record;
    if ((error = PrivateNameJournal::describe(from, hidden, name, record)) ||
        (error = journal.write(record))) {
        outcome.error = error;
        return outcome;
    }
    const JournalNote note{journal, record};
    // The record goes once nothing is left under the private name.
    const struct Cleared
    {
        const PrivateNameJournal& journal;
        int from;
        const std::string& hidden;
        ~Cleared()
        {
            std::error_code ignored;
            if (isFree(from, hidden, ignored))
                journal.clear(hidden);
        }
    } cleared{journal, from, hidden};

    if (::renameat(from, name.c_str(), from, hidden.c_str()) != 0) {
        outcome.error = lastError();
        outcome.vanished = isVanished(outcome.error);
        return outcome;
    }
    // Under the private name: whatever was renamed must be the target, else it goes back.
    if (checkIdentityAt(from, hidden, arrivalOf(from, expected)))
        return caughtAndPutBack(putBack(from, hidden, from, name, true, &note), name);
    for (int attempt = 1;; ++attempt) {
        const std::string destination = destinationName(attempt);
        if (!destination.empty())
            note.placing(to, destination, expected.type);
        error = destination.empty() ? errorOf(EEXIST)
                                    : placeWithoutRenameat2(from, hidden, expected.type, to, destination);
        if (error == std::errc::file_exists && !destination.empty())
            continue;
        if (error) {
            // The target itself stays where it was, under its own name when that is still free.
            const auto putAs = putBack(from, hidden, from, name, true, &note);
            outcome.error = explained(error, from, to, expected.type);
            if (putAs && *putAs != name)
                outcome.putBackAs = *putAs;
            return outcome;
        }
        outcome.movedAs = destination;
        return outcome;
    }
}

// Puts the entry of one record back: under its name, or "name 2"... when that is taken; or, when a file
// had already arrived at its destination, takes away the private name's second link. False when the
// record must stay for a later run.
bool restore(const PrivateNameRecord& record)
{
    if (!record.privateName.starts_with(".brimlora-") || record.privateName.find('/') != std::string::npos ||
        record.name.empty() || record.name == "." || record.name == ".." ||
        record.name.find('/') != std::string::npos)
        return true; // not a record of this program's moves
    FolderDescriptor folder;
    if (const auto error = openFolderFromRoot(record.folder, folder))
        return isVanished(error);
    EntryLook look;
    if (const auto error = lookAt(folder.get(), "", look))
        return false;
    if (!sameObject(look.identity, record.folderIdentity))
        return true; // another folder holds that path now; the private name is not in it
    FileIdentity entry;
    if (const auto error = identityAt(folder.get(), record.privateName, entry))
        return error == std::errc::no_such_file_or_directory;
    if (entry.type != EntryType::directory && !record.destinationName.empty()) {
        FolderDescriptor destination;
        FileIdentity placed;
        if (!openFolderFromRoot(record.destination, destination) && !lookAt(destination.get(), "", look) &&
            sameObject(look.identity, record.destinationIdentity) &&
            !identityAt(destination.get(), record.destinationName, placed) && placed.device == entry.device &&
            placed.inode == entry.inode)
            return ::unlinkat(folder.get(), record.privateName.c_str(), 0) == 0 || errno == ENOENT;
    }
    for (int attempt = 1; attempt <= kPutBackAttempts; ++attempt) {
        const std::string candidate = numberedName(record.name, attempt);
        auto error = renameWithoutReplacing(folder.get(), record.privateName, folder.get(), candidate);
        if (isRefused(error))
            error =
                placeWithoutRenameat2(folder.get(), record.privateName, entry.type, folder.get(), candidate);
        if (!error)
            return true;
        if (error != std::errc::file_exists)
            return false;
    }
    return false;
}

} // namespace

std::string numberedName(const std::string& name, int number)
{
    if (number <= 1)
        return name;
    const std::filesystem::path path(name);
    // Appended rather than prepended: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal + string.
    std::string suffix(" ");
    suffix += std::to_string(number);
    const std::string extension = path.extension().native();
    const std::string stem = path.stem().native();
    const std::size_t room =
        NAME_MAX > suffix.size() + extension.size() ? NAME_MAX - suffix.size() - extension.size() : 0;
    return cutToLength(stem, room) + suffix + extension;
}

ActOutcome moveEntry(int from, const std::string& name, const FileIdentity& expected, int to,
                     const std::function<std::string(int attempt)>& destinationName)
{
    ActOutcome outcome;
    if ((outcome.error = checkIdentityAt(from, name, expected))) {
        outcome.vanished = isVanished(outcome.error);
        return outcome;
    }
    for (int attempt = 1;; ++attempt) {
        const std::string destination = destinationName(attempt);
        if (destination.empty()) {
            outcome.error = errorOf(EEXIST);
            return outcome;
        }
        const auto error = renameWithoutReplacing(from, name, to, destination);
        if (error == std::errc::file_exists)
            continue;
        if (isRefused(error))
            return moveThroughPrivateName(from, name, expected, to, destinationName);
        if (error) {
            outcome.error = explained(error, from, to, expected.type);
            outcome.vanished = error == std::errc::no_such_file_or_directory; // gone since the check
            return outcome;
        }
        // The entry may have been swapped between the check and the rename: what arrived must be what
        // was checked, else it goes back where it came from.
        if (checkIdentityAt(to, destination, arrivalOf(from, expected)))
            return caughtAndPutBack(putBack(to, destination, from, name, false), name);
        outcome.movedAs = destination;
        return outcome;
    }
}

std::error_code openDestinationFolder(const std::filesystem::path& folder, unsigned mode,
                                      FolderDescriptor& opened)
{
    FolderDescriptor parent;
    std::string name;
    if (const auto error = openParentFromRoot(folder, parent, name))
        return error;
    return openOrCreateFolderAt(parent.get(), name, mode, opened);
}

std::error_code moveIntoFolder(const std::filesystem::path& source,
                               const std::optional<FileIdentity>& expected, int destination,
                               const std::string& newName, std::string* putBackAs)
{
    FolderDescriptor parent;
    std::string name;
    if (const auto error = openParentFromRoot(source, parent, name))
        return error;
    FileIdentity object;
    if (expected)
        object = *expected;
    else if (const auto error = identityAt(parent.get(), name, object))
        return error;
    const ActOutcome outcome = moveEntry(parent.get(), name, object, destination,
                                         [&newName](int attempt) { return attempt == 1 ? newName : ""; });
    if (putBackAs)
        *putBackAs = outcome.putBackAs;
    return outcome.error;
}

ActOutcome failedOutcome(const std::error_code& error)
{
    ActOutcome outcome;
    outcome.error = error;
    outcome.vanished = isVanished(error);
    return outcome;
}

void restorePrivateNames()
{
    const std::unique_lock restoring(journalUse());
    const PrivateNameJournal journal;
    for (const PrivateNameRecord& record : journal.records()) {
        if (restore(record))
            journal.clear(record.privateName);
    }
}

} // namespace platform
