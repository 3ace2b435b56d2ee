/*
 * Judges a path by its text alone, never asking the file system, and cuts one that passes at its
 * last slash into views of the caller's own characters.
 */
#include "platform/PlainPath.h"

#include <algorithm>

namespace platform {

bool isStandardizedPath(std::string_view path)
{
    if (path.empty() || (path.size() > 1 && path.back() == '/'))
        return false;
    size_t start = path.front() == '/' ? 1 : 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view component = path.substr(start, end - start);
        // In "/" the single empty component passes by the size test; in "/a//b" the one between
        // the slashes fails.
        if ((component.empty() && path.size() > 1) || component == "." || component == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool splitPlainPath(std::string_view path, std::string_view& folder, std::string_view& name)
{
    if (path.size() < 2 || path.front() != '/' || !isStandardizedPath(path))
        return false;
    const std::size_t slash = path.rfind('/');
    // "/a" gives "/" and "a"; "/a/b" gives "/a" and "b".
    folder = path.substr(0, slash == 0 ? 1 : slash);
    name = path.substr(slash + 1);
    return true;
}

} // namespace platform
