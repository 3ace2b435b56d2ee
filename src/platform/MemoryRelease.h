#pragma once

#include <filesystem>
#include <optional>
#include <vector>

// The stand-ins for the memory release of the system this program was first written for: in place of
// its purge tool, the small helper built with this program, which flushes the page cache; in place of
// its administrator prompt, that helper run through polkit's pkexec.
namespace platform {

inline constexpr const char* memoryReleaseHelperName = "brimlora-drop-caches";
// The exit status of the helper when the kernel refuses the flush to this user; it also prints
// "Operation not permitted", the words the release looks for.
inline constexpr int memoryReleaseNotPermitted = 77;
inline constexpr const char* consentToolPath = "/usr/bin/pkexec";
// What pkexec gives when the consent was refused or the prompt dismissed.
inline constexpr int consentRefused = 126;
inline constexpr int consentNotAuthorized = 127;

// Where the helper may lie: beside this program's executable (a build tree), then the installed
// libexec folder.
std::vector<std::filesystem::path> memoryReleaseHelperFolders();
// The first of the folders that holds an executable helper.
std::optional<std::filesystem::path>
findMemoryReleaseHelper(const std::vector<std::filesystem::path>& folders);
std::optional<std::filesystem::path> systemMemoryReleaseHelper();

} // namespace platform
