#pragma once

#include <QString>
#include <filesystem>
#include <vector>

// A trash folder of the current user: the one in the home folder or one on a mounted volume.
namespace CleanerService {

struct TrashSource
{
    QString title;
    QString description;
    std::filesystem::path url;
};

// Without duplicates; sources that are symbolic links, or reached through one, are left out.
std::vector<TrashSource> trashSources();

// True when a step from base (the volume root or the home folder) down to folder is a symbolic link.
// A volume's content is outside input: a crafted disk could ship ".Trashes/<uid>" as a link into the
// user's own folders, and emptying the trash deletes for good.
bool reachedThroughLink(const std::filesystem::path& base, const std::filesystem::path& folder);

} // namespace CleanerService
