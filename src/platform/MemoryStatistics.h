#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Page statistics in the format of vm_stat, for systems that do not ship that tool.
namespace platform {

inline constexpr const char* vmStatPath = "/usr/bin/vm_stat";

// The text vm_stat would print, computed from the text of /proc/meminfo and the page size: "Pages free"
// from MemFree and "Pages speculative" from the rest of MemAvailable, so that the two add up to it;
// "Pages active" from Active, "Pages wired down" from Unevictable; "File-backed pages" from the file
// pages of the page cache (Active(file) + Inactive(file), never more than Cached + Buffers), with
// "Pages inactive" 0 so that the cache is counted once; every other figure 0.
// Nothing when the page size is below 1 or MemFree is missing.
std::optional<std::string> vmStatTextFromMeminfo(std::string_view meminfo, int64_t pageSize);

// The same from this system's /proc/meminfo and page size; nothing when those cannot be read.
std::optional<std::string> systemVmStatText();

} // namespace platform
