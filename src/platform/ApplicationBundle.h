#pragma once

#include <QString>
#include <filesystem>
#include <optional>

namespace platform {

// What an application bundle's Contents/Info.plist says about it.
struct BundleInfo
{
    std::optional<QString> displayName; // "CFBundleDisplayName"
    std::optional<QString> name;        // "CFBundleName"
    std::optional<QString> identifier;  // "CFBundleIdentifier"
};

// Nothing when the bundle has no readable information dictionary. Keys that are missing or not text are
// left out; an empty name is kept as written (it still hides the next name key), an empty identifier
// identifies nothing and is left out.
std::optional<BundleInfo> readBundleInfo(const std::filesystem::path& bundle);

} // namespace platform
