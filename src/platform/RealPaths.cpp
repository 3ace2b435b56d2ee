/*
 * Resolves a folder with realpath and confirms the result with lstat; the other functions build on
 * that, one keeping the last component unresolved, the other falling back to the path as given.
 */
#include "platform/RealPaths.h"

#include "platform/Services.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>

namespace platform {

std::optional<std::filesystem::path> resolvedFolder(const std::filesystem::path& path)
{
    if (path.empty())
        return std::nullopt;
    // Given a null buffer, realpath allocates the result with malloc, so free has to release it.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (!real)
        return std::nullopt;
    struct stat info
    {
    };
    if (::lstat(real.get(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    return std::filesystem::path(real.get());
}

std::optional<std::filesystem::path> realLocation(const std::filesystem::path& path)
{
    // A trailing slash leaves no filename: "/a/b/" becomes "/a/b", whose name is "b".
    const std::filesystem::path entry = path.has_filename() ? path : path.parent_path();
    const std::filesystem::path name = entry.filename();
    if (name.empty() || name == "." || name == "..")
        return resolvedFolder(path);
    // A bare "b" has an empty parent, which resolvedFolder refuses, so "." stands in.
    const auto folder = resolvedFolder(entry.parent_path().empty() ? "." : entry.parent_path());
    if (!folder)
        return std::nullopt;
    return *folder / name;
}

std::filesystem::path resolvedHome()
{
    const std::filesystem::path home = services().homeDirectory();
    return resolvedFolder(home).value_or(home);
}

} // namespace platform
