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
        if (value.typeId() != QMetaType::QString || value.toString().isEmpty())
            return std::nullopt;
        return value.toString();
    };
    return BundleInfo{text("CFBundleDisplayName"), text("CFBundleName"), text("CFBundleIdentifier")};
}

} // namespace platform
