#include "support/RowFixtures.h"

#include "state/CleanerStore.h"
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

Binding<CleanupItem> storeItemBinding(CleanerStore& store, size_t index)
{
    return {[&store, index] { return store.cleanupItems().at(index); },
            [&store, index](const CleanupItem& written) {
                const CleanupItem current = store.cleanupItems().at(index);
                if (current.id != written.id)
                    return;
                if (current.isSelected != written.isSelected) {
                    store.setItemSelected(written.id, written.isSelected);
                    return;
                }
                for (size_t t = 0; t < written.targets.size() && t < current.targets.size(); ++t)
                    if (written.targets[t].isSelected != current.targets[t].isSelected)
                        store.setTargetSelected(written.id, written.targets[t].id,
                                                written.targets[t].isSelected);
            }};
}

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
