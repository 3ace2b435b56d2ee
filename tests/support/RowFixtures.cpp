#include "support/RowFixtures.h"

#include "support/StoreFixtures.h"
#include "ui/components/Workspace.h"

namespace fixtures {

CleanupItem itemWithTargets(bool selected, const std::vector<bool>& targetFlags, bool cleanable)
{
    std::vector<CleanupTarget> targets;
    for (size_t index = 0; index < targetFlags.size(); ++index)
        targets.push_back(target(QStringLiteral("t%1").arg(index), 1000, targetFlags[index]));
    return item(CleanerModule::systemJunk, QStringLiteral("Item"), std::move(targets), cleanable, selected);
}

std::vector<bool> targetFlags(const CleanupItem& item)
{
    std::vector<bool> flags;
    for (const auto& target : item.targets)
        flags.push_back(target.isSelected);
    return flags;
}

} // namespace fixtures

RecordedWorkspace::RecordedWorkspace() : previous_(Workspace::hooks().openUrl)
{
    Workspace::hooks().openUrl = [this](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
}

RecordedWorkspace::~RecordedWorkspace()
{
    Workspace::hooks().openUrl = previous_;
}
