/*
 * Builds items with chosen target flags and, for the lifetime of a RecordedWorkspace, replaces the
 * global desktop hooks with ones that record their requests.
 */
#include "support/RowFixtures.h"

#include "support/StoreFixtures.h"

namespace fixtures {

CleanupItem itemWithTargets(bool selected, const std::vector<bool>& targetFlags, bool cleanable)
{
    // Flags {true, false} give targets t0, selected, and t1, not selected. The item's own flag is
    // passed separately and need not agree with them.
    std::vector<FlaggedTarget> targets;
    for (size_t index = 0; index < targetFlags.size(); ++index)
        targets.push_back(target(QStringLiteral("t%1").arg(index), 1000, targetFlags[index]));
    return item(CleanerModule::systemJunk, QStringLiteral("Item"), std::move(targets), cleanable, selected);
}

std::vector<bool> targetFlags(const CleanupItem& item)
{
    return item.targets.flags();
}

} // namespace fixtures

RecordedWorkspace::RecordedWorkspace() : previous_(Workspace::hooks())
{
    Workspace::hooks().openUrl = [this](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    Workspace::hooks().showItem = [this](const QUrl& file, Workspace::Answer done) {
        shown.push_back(file);
        // Answering false reports that the file could not be selected, which leads to the folder
        // being opened instead.
        done(false);
    };
    Workspace::hooks().openFolder = [this](const QUrl& folder, Workspace::Answer done) {
        opened.push_back(folder);
        done(true);
    };
}

RecordedWorkspace::~RecordedWorkspace()
{
    // Restores the hooks found at construction, so nested recorders must end in reverse order.
    Workspace::hooks() = previous_;
}
