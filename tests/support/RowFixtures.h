#pragma once

#include "engine/Models.h"
#include "ui/components/Binding.h"

#include <QString>
#include <QUrl>
#include <vector>

class CleanerStore;

namespace fixtures {
// Item whose targets carry the given flags, 1,000 bytes and one file each.
CleanupItem itemWithTargets(bool selected, const std::vector<bool>& targetFlags, bool cleanable = true);
std::vector<bool> targetFlags(const CleanupItem& item);
} // namespace fixtures

// Binds one element of the store's items by index, writing selection changes through the store's
// identifier-based setters (an item flag change first, else each changed target flag).
Binding<CleanupItem> storeItemBinding(CleanerStore& store, size_t index);

// Collects what the desktop hand-offs were asked to open for its lifetime.
struct RecordedWorkspace
{
    RecordedWorkspace();
    ~RecordedWorkspace();
    std::vector<QUrl> opened;

private:
    std::function<bool(const QUrl&)> previous_;
};
