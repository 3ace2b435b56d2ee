#pragma once

#include "support/TemporaryHome.h"

#include <QStringList>
#include <filesystem>
#include <string>
#include <vector>

// Trees on which a walk on many threads and the same walk on one must agree: deep, a chain whose paths
// outgrow the system's limit, a comb (that chain with a side folder at every level), wide, one folder big
// enough to be split, links, hidden entries, cut-off names, names that are not UTF-8, an application bundle
// and a folder we may not read. Every file holds one byte, so sizes tie everywhere and any change of order
// shows.
QStringList walkFixtureNames();

// Levels of the chain and comb fixtures: their paths pass PATH_MAX.
constexpr int chainLevels = 450;

// Builds the named tree in home at `relative` and returns its root. A folder that the "unreadable" tree
// locks needs the check to run through runWithoutRoot (support/OtherUser.h); unlockWalkFixture() lets
// the home be removed again.
std::filesystem::path buildWalkFixture(const QString& name, const TemporaryHome& home,
                                       const std::filesystem::path& relative);
void unlockWalkFixture(const std::filesystem::path& root);

// The reference order: every entry below root as a single depth-first reader meets it, each folder's
// entries in listing order, its subtree right after it. Links are not entered.
std::vector<std::string> depthFirstPaths(const std::filesystem::path& root, bool includeHidden);
