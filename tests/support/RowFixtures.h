#pragma once

#include "engine/Models.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <vector>

namespace fixtures {
// Item whose targets carry the given flags, 1,000 bytes and one file each.
CleanupItem itemWithTargets(bool selected, const std::vector<bool>& targetFlags, bool cleanable = true);
std::vector<bool> targetFlags(const CleanupItem& item);
} // namespace fixtures

// Collects what the desktop hand-offs were asked to open for its lifetime.
struct RecordedWorkspace
{
    RecordedWorkspace();
    ~RecordedWorkspace();
    std::vector<QUrl> opened;

private:
    std::function<bool(const QUrl&)> previous_;
};
