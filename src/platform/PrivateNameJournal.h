#pragma once

#include "platform/FileIdentity.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace platform {

// What a move through a private name writes down before its first rename: the folder, the private and
// the original name, and where the entry is being placed. A move cut short (the program killed between
// its steps) leaves the record, and the next run puts the entry back (restorePrivateNames).
struct PrivateNameRecord
{
    std::filesystem::path folder;
    FileIdentity folderIdentity;
    std::string privateName;
    std::string name;
    // The folder and name a hard link or rename is placing the entry at, when one is under way.
    std::filesystem::path destination;
    FileIdentity destinationIdentity;
    std::string destinationName;
};

// The records, one file each, in the program's state folder. Every write is synced before it returns,
// so a record is on disk before the rename it announces.
class PrivateNameJournal
{
public:
    // The journal in the state folder the services name.
    PrivateNameJournal();
    explicit PrivateNameJournal(std::filesystem::path folder);

    // Writes (or rewrites) the record of one move, named after its private name.
    std::error_code write(const PrivateNameRecord& record) const;
    // Removes the record of the move through privateName.
    void clear(const std::string& privateName) const;
    // Every record that reads back whole; a torn or foreign file is left out.
    std::vector<PrivateNameRecord> records() const;

    // The record of an entry about to be renamed from the folder open at fd to privateName.
    static std::error_code describe(int fd, const std::string& privateName, const std::string& name,
                                    PrivateNameRecord& record);
    // Notes in record that the entry is being placed at name in the folder open at fd.
    static std::error_code placing(int fd, const std::string& name, PrivateNameRecord& record);

private:
    std::filesystem::path folder_;
};

// The path the kernel gives for the folder open at fd, with its identity.
std::error_code folderPathOf(int fd, std::filesystem::path& path, FileIdentity& identity);

} // namespace platform
