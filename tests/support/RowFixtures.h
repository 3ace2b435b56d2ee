#pragma once

#include "engine/Models.h"
#include "ui/components/Workspace.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <vector>

namespace fixtures {
// Item whose targets carry the given flags, 1,000 bytes and one file each.
CleanupItem itemWithTargets(bool selected, const std::vector<bool>& targetFlags, bool cleanable = true);
std::vector<bool> targetFlags(const CleanupItem& item);
} // namespace fixtures

// Collects what the desktop hand-offs were asked to open for its lifetime. Its file manager opens folders
// but cannot select a file, so a reveal opens the file's folder.
struct RecordedWorkspace
{
    RecordedWorkspace();
    ~RecordedWorkspace();
    std::vector<QUrl> opened;
    // The files the file manager was asked to select.
    std::vector<QUrl> shown;

private:
    Workspace::Hooks previous_;
};
