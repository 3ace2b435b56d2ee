/*
 * Lists mounted volumes by turning the kernel's mount table into absolute paths.
 * systemMountedVolumes reads a table whole and passes it to the matching parser, which tells
 * parseTable which field holds the mount point. Lines and fields are views into the table text, so
 * it must outlive the parsing; the returned paths hold their own bytes.
 */
#include "platform/MountedVolumes.h"

#include <fstream>
#include <iterator>
#include <optional>

namespace platform {
namespace {

// A run of blanks is one separator, so no field is ever empty.
std::vector<std::string_view> fields(std::string_view line)
{
    std::vector<std::string_view> result;
    size_t position = 0;
    while (position < line.size()) {
        const size_t start = line.find_first_not_of(" \t", position);
        if (start == std::string_view::npos)
            break;
        const size_t end = line.find_first_of(" \t", start);
        result.push_back(
            line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        position = end == std::string_view::npos ? line.size() : end;
    }
    return result;
}

template <typename Visit> void forEachLine(std::string_view table, Visit visit)
{
    size_t start = 0;
    while (start < table.size()) {
        size_t end = table.find('\n', start);
        if (end == std::string_view::npos)
            end = table.size();
        if (end > start)
            visit(table.substr(start, end - start));
        start = end + 1;
    }
}

std::vector<MountedVolume> parseTable(std::string_view table, size_t mountPointField, size_t minimumFields)
{
    std::vector<MountedVolume> volumes;
    forEachLine(table, [&](std::string_view line) {
        const auto parts = fields(line);
        // This check alone bounds the index below, so minimumFields must exceed mountPointField.
        if (parts.size() < minimumFields)
            return;
        // Unescaping must follow the split: decoded earlier, a space in a mount point would cut it
        // into two fields.
        auto mountPoint = unescapeMountPoint(parts[mountPointField]);
        if (mountPoint.is_absolute())
            volumes.push_back({std::move(mountPoint), QString()});
    });
    return volumes;
}

std::optional<std::string> readWhole(const char* file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Read to the end of the stream, because files in /proc report a size of zero.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

} // namespace

std::filesystem::path unescapeMountPoint(std::string_view field)
{
    std::string bytes;
    bytes.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        // "\040" gives (0 << 6) | (4 << 3) | 0 = 32, a space. A backslash without three octal
        // digits after it is kept as it stands.
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) && isOctal(field[i + 2]) &&
            isOctal(field[i + 3])) {
            bytes.push_back(
                char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0')));
            i += 3;
        } else {
            bytes.push_back(field[i]);
        }
    }
    return std::filesystem::path(bytes);
}

std::vector<MountedVolume> parseMountInfo(std::string_view table)
{
    // "id parent major:minor root mountpoint options ... - type source superoptions"
    return parseTable(table, 4, 5);
}

std::vector<MountedVolume> parseMounts(std::string_view table)
{
    // "source mountpoint type options dump pass"
    return parseTable(table, 1, 2);
}

std::vector<MountedVolume> systemMountedVolumes()
{
    // An empty table is treated like an unreadable one and falls through to /proc/mounts.
    if (const auto table = readWhole("/proc/self/mountinfo"); table && !table->empty())
        return parseMountInfo(*table);
    if (const auto table = readWhole("/proc/mounts"))
        return parseMounts(*table);
    return {};
}

} // namespace platform
