#include "engine/Measuring.h"
#include "engine/ScanRules.h"
#include "platform/DirectoryWalker.h"

#include <cctype>

namespace CleanerService {

QString detail::symbolFor(std::string_view name,
                          const std::function<std::optional<platform::EntryStatus>()>& status)
{
    // The extension as std::filesystem::path gives it for one component, read without building one.
    const size_t dot = name == ".." ? std::string_view::npos : name.rfind('.');
    std::string extension(dot == std::string_view::npos || dot == 0 ? std::string_view()
                                                                    : name.substr(dot + 1));
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "app")
        return QStringLiteral("app.dashed");
    if (extension == "zip" || extension == "xip" || extension == "7z" || extension == "rar")
        return QStringLiteral("doc.zipper");
    if (extension == "dmg" || extension == "iso")
        return QStringLiteral("opticaldiscdrive");
    if (extension == "pkg")
        return QStringLiteral("shippingbox");
    if (extension == "mov" || extension == "mp4" || extension == "m4v")
        return QStringLiteral("film");
    if (extension == "jpg" || extension == "jpeg" || extension == "png" || extension == "heic" ||
        extension == "psd")
        return QStringLiteral("photo");
    const auto found = status();
    return found && found->type == platform::EntryType::directory ? QStringLiteral("folder")
                                                                  : QStringLiteral("doc");
}

QString symbol(const std::filesystem::path& url)
{
    const std::filesystem::path clean(detail::standardizedPath(url));
    return detail::symbolFor(clean.filename().native(), [&url] { return platform::entryStatus(url); });
}

} // namespace CleanerService
