#pragma once

#include <filesystem>
#include <functional>

// Runs a check without root's right to read everything, so that permission bits take effect. As root
// the check runs in a forked child that drops to the "nobody" user; as anyone else it runs here.
// Returns the check's result, or -1 when the child could not be set up.
int runWithoutRoot(const std::function<int()>& check);

// Opens a temporary folder and its ancestors up to (not including) "/" for others to traverse, so a
// child that dropped root can reach the fixture.
void allowTraversal(const std::filesystem::path& folder);
