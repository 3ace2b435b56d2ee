#pragma once

#include <filesystem>

// A folder that only this user can reach: a real folder (not a link), owned by the user, closed to the
// group and to others. What lies in it, a lock or a socket, no other account can replace or answer.
namespace platform {

// True when the absolute path names such a folder.
bool isPrivateFolder(const std::filesystem::path& folder);

// Makes the folder with mode 0700 when it does not exist; true when it is (now) private. A folder that
// someone else made, or left open, is refused rather than repaired: whatever it holds may be theirs.
bool makePrivateFolder(const std::filesystem::path& folder);

} // namespace platform
