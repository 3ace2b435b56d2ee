/*
 * Keeps one small file per move through a private name, so that an interrupted move can be found
 * again. A record is filled by describe and then placing, which turn open folder descriptors into
 * paths and identities. Then write lays it out as length-prefixed fields and puts the file in
 * place in one step, records parses such files back, and clear deletes one by its private name.
 * The put and take helpers mirror each other, so the field order in write and parse must stay the
 * same.
 */
#include "platform/PrivateNameJournal.h"

#include "platform/FileMoves.h"
#include "platform/FolderDescriptor.h"
#include "platform/Services.h"

#include <cerrno>
#include <charconv>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace platform {
namespace {

// A file must start with exactly this text to be parsed. If the field layout changed under the
// same header, older files could be misread instead of refused.
constexpr std::string_view kHeader = "brimlora private name 1\n";
constexpr std::string_view kSuffix = ".move";

// Fields are written as their length, ":", the bytes and "\n", so that any name reads back as it was.
void putField(std::string& text, std::string_view field)
{
    text += std::to_string(field.size());
    text += ':';
    text += field;
    text += '\n';
}

void putIdentity(std::string& text, const FileIdentity& identity)
{
    putField(text, std::to_string(identity.device));
    putField(text, std::to_string(identity.inode));
}

// Cuts one field off the front of text. For "3:abc\n" the number ends at index 1, the bytes start
// at 2, the newline is checked at 5, and six characters are removed. On failure text is left as it
// was.
bool takeField(std::string_view& text, std::string& field)
{
    std::size_t length = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (error != std::errc() || end == text.data() + text.size() || *end != ':')
        return false;
    const std::size_t start = std::size_t(end - text.data()) + 1;
    if (text.size() < start + length + 1 || text[start + length] != '\n')
        return false;
    field.assign(text.substr(start, length));
    text.remove_prefix(start + length + 1);
    return true;
}

bool takeNumber(std::string_view& text, uint64_t& number)
{
    std::string field;
    if (!takeField(text, field))
        return false;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), number);
    // The number must fill the whole field: "12x" and an empty field are both refused.
    return error == std::errc() && end == field.data() + field.size();
}

bool takeIdentity(std::string_view& text, FileIdentity& identity)
{
    // The type is not stored, since both identities in a record belong to folders.
    identity.type = EntryType::directory;
    return takeNumber(text, identity.device) && takeNumber(text, identity.inode);
}

std::optional<PrivateNameRecord> parse(std::string_view text)
{
    if (!text.starts_with(kHeader))
        return std::nullopt;
    text.remove_prefix(kHeader.size());
    PrivateNameRecord record;
    std::string folder;
    std::string destination;
    // The chain reads in the order write uses and stops at the first bad field. Bytes left over
    // after the last field also make the record invalid.
    if (!takeField(text, folder) || !takeIdentity(text, record.folderIdentity) ||
        !takeField(text, record.privateName) || !takeField(text, record.name) ||
        !takeField(text, destination) || !takeIdentity(text, record.destinationIdentity) ||
        !takeField(text, record.destinationName) || !text.empty())
        return std::nullopt;
    record.folder = folder;
    record.destination = destination;
    return record;
}

std::error_code writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        // A write may take only part of the text, so the loop goes on with the remainder.
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return lastError();
        }
        text.remove_prefix(std::size_t(written));
    }
    return {};
}

} // namespace

std::error_code folderPathOf(int fd, std::filesystem::path& path, FileIdentity& identity)
{
    EntryLook look;
    if (const auto error = lookAt(fd, "", look))
        return error;
    identity = look.identity;
    char text[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), text, sizeof text);
    if (length < 0)
        return lastError();
    // readlink neither ends the text with a zero nor reports that it was cut, so a completely
    // filled buffer counts as too long; 4095 bytes is the longest path accepted. Link text without
    // a leading slash, as for a pipe, gets the same error.
    if (std::size_t(length) >= sizeof text || text[0] != '/')
        return {ENAMETOOLONG, std::generic_category()};
    path = std::string(text, std::size_t(length));
    return {};
}

PrivateNameJournal::PrivateNameJournal() : folder_(services().stateFolder() / "moves")
{
}

PrivateNameJournal::PrivateNameJournal(std::filesystem::path folder) : folder_(std::move(folder))
{
}

std::error_code PrivateNameJournal::describe(int fd, const std::string& privateName, const std::string& name,
                                             PrivateNameRecord& record)
{
    // Clears any destination left from an earlier use, so describe must come before placing.
    record = {};
    record.privateName = privateName;
    record.name = name;
    return folderPathOf(fd, record.folder, record.folderIdentity);
}

std::error_code PrivateNameJournal::placing(int fd, const std::string& name, PrivateNameRecord& record)
{
    // Leaves the source fields alone. The name is set before the lookup, so after an error the
    // record may be partly changed.
    record.destinationName = name;
    return folderPathOf(fd, record.destination, record.destinationIdentity);
}

std::error_code PrivateNameJournal::write(const PrivateNameRecord& record) const
{
    // The records name the user's folders, so only the user reads them.
    std::error_code ignored;
    // Only the parents are made here; the journal folder itself is left to the next call, which
    // passes mode 0700.
    std::filesystem::create_directories(folder_.parent_path(), ignored);
    FolderDescriptor journal;
    if (const auto error = openDestinationFolder(folder_, 0700, journal))
        return error;
    std::string text(kHeader);
    putField(text, record.folder.native());
    putIdentity(text, record.folderIdentity);
    putField(text, record.privateName);
    putField(text, record.name);
    putField(text, record.destination.native());
    putIdentity(text, record.destinationIdentity);
    putField(text, record.destinationName);

    // Written beside its place and renamed there, so that a record is read whole or not at all.
    const std::string name = record.privateName + std::string(kSuffix);
    // The name then ends in ".move.partial", which records skips because it looks for names ending
    // in ".move".
    const std::string partial = name + ".partial";
    const int fd =
        ::openat(journal.get(), partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return lastError();
    std::error_code error = writeAll(fd, text);
    // The contents must reach the disk before the rename, or a crash could leave the final name on
    // an incomplete file.
    if (!error && ::fsync(fd) != 0)
        error = lastError();
    ::close(fd);
    if (!error && ::renameat(journal.get(), partial.c_str(), journal.get(), name.c_str()) != 0)
        error = lastError();
    // The rename is a change to the folder, so the folder needs a sync of its own. If this fails,
    // the error is returned although the record already stands under its final name.
    if (!error && ::fsync(journal.get()) != 0)
        error = lastError();
    if (error)
        ::unlinkat(journal.get(), partial.c_str(), 0);
    return error;
}

// Reports nothing: a journal that cannot be opened or a record that is not there is passed over.
void PrivateNameJournal::clear(const std::string& privateName) const
{
    FolderDescriptor journal;
    if (openFolderFromRoot(folder_, journal))
        return;
    ::unlinkat(journal.get(), (privateName + std::string(kSuffix)).c_str(), 0);
}

std::vector<PrivateNameRecord> PrivateNameJournal::records() const
{
    std::vector<PrivateNameRecord> found;
    FolderDescriptor journal;
    if (openFolderFromRoot(folder_, journal))
        return found;
    // The stream takes over the descriptor it is given and closedir closes it. A duplicate leaves
    // journal open for the openat calls in the loop.
    const int copy = ::fcntl(journal.get(), F_DUPFD_CLOEXEC, 0);
    DIR* stream = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (!stream) {
        if (copy >= 0)
            ::close(copy);
        return found;
    }
    while (const dirent* entry = ::readdir(stream)) {
        const std::string_view name(entry->d_name);
        if (!name.ends_with(kSuffix))
            continue;
        const int fd = ::openat(journal.get(), entry->d_name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        std::string text;
        char buffer[4096];
        // Stops once 1 MiB has been gathered, which bounds the memory a single file can take. A
        // read error also ends the loop, and parse then judges whatever was read.
        for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() < (1u << 20);)
            text.append(buffer, std::size_t(got));
        ::close(fd);
        // The file name must match the private name inside, so that clear, given that name,
        // removes this same file.
        if (auto record = parse(text); record && record->privateName + std::string(kSuffix) == name)
            found.push_back(std::move(*record));
    }
    ::closedir(stream);
    return found;
}

} // namespace platform
