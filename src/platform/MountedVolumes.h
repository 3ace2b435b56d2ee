#pragma once

#include "platform/Services.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Readers of the kernel's mount table, exposed so that tests can feed them crafted tables.
namespace platform {

// Mount points as the kernel writes them: space, tab, newline and backslash as three-digit octal escapes.
std::filesystem::path unescapeMountPoint(std::string_view field);

// One volume per well-formed line, in the table's order. The mount table holds no volume names, so
// names are left empty.
std::vector<MountedVolume> parseMountInfo(std::string_view table); // /proc/self/mountinfo
std::vector<MountedVolume> parseMounts(std::string_view table);    // /proc/mounts

} // namespace platform
