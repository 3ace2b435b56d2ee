/*
 * Reads a bundle's names and identifier from its information dictionary, keeping a missing value
 * apart from an empty one.
 */
#include "platform/ApplicationBundle.h"

#include "platform/PropertyList.h"

namespace platform {

std::optional<BundleInfo> readBundleInfo(const std::filesystem::path& bundle)
{
    const auto info = readPropertyListDictionary(bundle / "Contents" / "Info.plist");
    if (!info)
        return std::nullopt;
    auto text = [&](const char* key) -> std::optional<QString> {
        const QVariant value = info->value(QLatin1String(key));
        // An absent key gives an invalid QVariant, so this test covers missing keys as well as
        // numbers and other types.
        if (value.typeId() != QMetaType::QString)
            return std::nullopt;
        return value.toString();
    };
    auto identifier = text("CFBundleIdentifier");
    if (identifier && identifier->isEmpty())
        identifier.reset();
    return BundleInfo{text("CFBundleDisplayName"), text("CFBundleName"), identifier};
}

} // namespace platform
