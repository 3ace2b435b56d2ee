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

} // namespace CleanerService
