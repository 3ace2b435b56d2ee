#pragma once

#include <filesystem>
#include <optional>

// The stand-ins for the memory release of the system this program was first written for: in place of
// its purge tool, the small helper installed with this program, which flushes the page cache; in place
// of its administrator prompt, that helper run through polkit's pkexec.
namespace platform {

inline constexpr const char* memoryReleaseHelperName = "brimlora-drop-caches";
// The exit status of the helper when the kernel refuses the flush to this user; it also prints
// "Operation not permitted", the words the release looks for.
inline constexpr int memoryReleaseNotPermitted = 77;
inline constexpr const char* consentToolPath = "/usr/bin/pkexec";
// What pkexec gives when the prompt was dismissed, and when no authorization could be obtained at all
// (refused, no authentication agent, no system bus, or an error of pkexec itself).
inline constexpr int consentDismissed = 126;
inline constexpr int consentNotObtained = 127;

// The folder the helper is installed in, for a program installed in `programFolder`: the install
// layout's libexec folder of the same prefix, so any prefix works.
std::filesystem::path memoryReleaseHelperFolder(const std::filesystem::path& programFolder);
// The helper in `folder` when it is an executable file that only root can change: the file and every
// folder above it owned by root and writable by neither group nor others. pkexec runs it as root, so a
// file any other account could replace is never handed to it. The path comes back with its links
// resolved, as checked.
std::optional<std::filesystem::path> trustedMemoryReleaseHelper(const std::filesystem::path& folder);
// The trusted helper of this running program's install; none for a program run from a build folder.
std::optional<std::filesystem::path> systemMemoryReleaseHelper();

} // namespace platform
