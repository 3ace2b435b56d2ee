/*
 * Chooses the icon name for a file or folder, by its extension first and by its type on disk
 * second. symbol prepares the name from a path, while symbolFor works on a bare name and a
 * callback that supplies the status. The callback runs only when the extension settles nothing, so
 * a name found in the table costs no look at the disk.
 */
#include "engine/Measuring.h"
#include "engine/ScanRules.h"
#include "platform/DirectoryWalker.h"

#include <cctype>
#include <string_view>

namespace CleanerService {

namespace {

enum class Icon { app, archive, disc, package, film, photo };

struct ExtensionIcon
{
    std::string_view extension; // lowercase
    Icon icon;
};

// Searched from the top with a lowercased key, so a row with a capital letter would never match.
constexpr ExtensionIcon extensionIcons[] = {
    {.extension = "app", .icon = Icon::app},     {.extension = "zip", .icon = Icon::archive},
    {.extension = "xip", .icon = Icon::archive}, {.extension = "7z", .icon = Icon::archive},
    {.extension = "rar", .icon = Icon::archive}, {.extension = "dmg", .icon = Icon::disc},
    {.extension = "iso", .icon = Icon::disc},    {.extension = "pkg", .icon = Icon::package},
    {.extension = "mov", .icon = Icon::film},    {.extension = "mp4", .icon = Icon::film},
    {.extension = "m4v", .icon = Icon::film},    {.extension = "jpg", .icon = Icon::photo},
    {.extension = "jpeg", .icon = Icon::photo},  {.extension = "png", .icon = Icon::photo},
    {.extension = "heic", .icon = Icon::photo},  {.extension = "psd", .icon = Icon::photo},
};
// Must be at least the length of the longest extension above: it also sizes the buffer in
// symbolFor, and a longer row would never be reached.
constexpr size_t longestExtension = 4;

QString iconName(Icon icon)
{
    switch (icon) {
    case Icon::app:
        return QStringLiteral("app.dashed");
    case Icon::archive:
        return QStringLiteral("doc.zipper");
    case Icon::disc:
        return QStringLiteral("opticaldiscdrive");
    case Icon::package:
        return QStringLiteral("shippingbox");
    case Icon::film:
        return QStringLiteral("film");
    case Icon::photo:
        return QStringLiteral("photo");
    }
    return QStringLiteral("doc");
}

} // namespace

QString detail::symbolFor(std::string_view name,
                          const std::function<std::optional<platform::EntryStatus>()>& status)
{
    // The extension as std::filesystem::path gives it for one component, read without building one;
    // one longer than any in the table names no icon of its own, so it is never copied.
    const size_t dot = name == ".." ? std::string_view::npos : name.rfind('.');
    // A leading dot starts a hidden name, not an extension: ".zip" has none, nor has "notes.",
    // while "Photo.JPG" gives "JPG", which becomes "jpg" and the photo icon.
    const std::string_view extension =
        dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot + 1);
    if (!extension.empty() && extension.size() <= longestExtension) {
        // Holds no terminating zero; the key below carries the length. The cast to unsigned char
        // is needed because std::tolower is undefined for negative values, which bytes outside
        // ASCII can be.
        char lower[longestExtension];
        for (size_t i = 0; i < extension.size(); ++i)
            lower[i] = char(std::tolower(static_cast<unsigned char>(extension[i])));
        const std::string_view key(lower, extension.size());
        for (const ExtensionIcon& row : extensionIcons) {
            if (row.extension == key)
                return iconName(row.icon);
        }
    }
    // Reached with no extension or an unlisted one. An entry without a status is shown as a
    // document, and so is a link, even one leading to a folder.
    const auto found = status();
    return found && found->type == platform::EntryType::directory ? QStringLiteral("folder")
                                                                  : QStringLiteral("doc");
}

QString symbol(const std::filesystem::path& url)
{
    // A trailing separator would leave filename() empty, so "Foo.app/" would lose its extension;
    // the status is still read from the path as given.
    const std::filesystem::path clean(detail::standardizedPath(url));
    return detail::symbolFor(clean.filename().native(), [&url] { return platform::entryStatus(url); });
}

} // namespace CleanerService
