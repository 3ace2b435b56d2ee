/*
 * Lists a folder in a stable order and brings paths into a uniform spelling or readable text. A
 * listing is complete or absent, so callers can tell an empty folder from one that couldn't be
 * read.
 */
#include "engine/DirectoryListing.h"

#include "platform/Services.h"

#include <QFile>
#include <algorithm>
#include <system_error>

namespace CleanerService {

std::optional<std::vector<std::filesystem::path>> directoryEntries(const std::filesystem::path& folder,
                                                                   bool includeHidden)
{
    if (!platform::services().isReadable(folder))
        return std::nullopt;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error)
        return std::nullopt;
    std::vector<std::filesystem::path> entries;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            return std::nullopt;
        const auto& path = it->path();
        if (!includeHidden && path.filename().native().starts_with('.'))
            continue;
        entries.push_back(path);
    }
    // A failed increment also turns the iterator into the end, so the loop just stops; without
    // this test a partial list would pass as complete.
    if (error)
        return std::nullopt;
    // The system returns entries in no fixed order; names are compared as bytes, which puts "Z"
    // before "a".
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.filename().native() < b.filename().native(); });
    return entries;
}

std::filesystem::path standardizedPath(const std::filesystem::path& path)
{
    auto normal = path.lexically_normal();
    // "/a/b/" becomes "/a/b", while "/" has no relative part and stays. Links aren't resolved.
    if (normal.has_relative_path() && !normal.has_filename())
        normal = normal.parent_path();
    return normal;
}

QString pathText(const std::filesystem::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

} // namespace CleanerService
