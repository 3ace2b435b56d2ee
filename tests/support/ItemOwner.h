#pragma once

#include "engine/Models.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

// An item as the store holds it for one row: the row's selection commands are applied by the store's rules
// (an item's command sets it and every target; a target's command sets that target, and the item's flag
// follows whether any target is still selected), kept in order, and the outcome shown on the row.
struct ItemOwner
{
    struct Command
    {
        std::optional<Identifier> target;
        bool selected;
    };

    explicit ItemOwner(CleanupItem initial) : value(std::move(initial)) {}

    CleanupItem value;
    std::vector<Command> commands;
    // When false, commands are recorded but change nothing and nothing is shown (an item that is gone).
    bool accepts = true;
    std::function<void(const CleanupItem&)> show;

    template <typename Row> void follow(Row& row)
    {
        show = [&row](const CleanupItem& item) { row.setItem(item); };
    }

    // Tells whether the command was taken, as the store's command does.
    std::function<bool(bool)> onSelect()
    {
        return [this](bool selected) {
            commands.push_back({std::nullopt, selected});
            if (!accepts)
                return false;
            value.isSelected = selected;
            value.targets.setAllSelected(selected);
            if (show)
                show(value);
            return true;
        };
    }

    std::function<void(const Identifier&, bool)> onSelectTarget()
    {
        return [this](const Identifier& id, bool selected) {
            commands.push_back({id, selected});
            const auto found = std::find_if(value.targets.begin(), value.targets.end(),
                                            [&id](const CleanupTarget& target) { return target.id == id; });
            // A target that is no longer there changes nothing, as in the store.
            if (!accepts || found == value.targets.end())
                return;
            value.targets.setSelected(size_t(found - value.targets.begin()), selected);
            value.isSelected = value.hasSelectedTarget();
            if (show)
                show(value);
        };
    }
};
