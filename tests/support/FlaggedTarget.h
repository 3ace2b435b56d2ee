#pragma once

#include "engine/TargetList.h"

#include <cstddef>
#include <utility>
#include <vector>

// A target's record with the flag it is to have in its item's list: tests name the two together.
struct FlaggedTarget
{
    CleanupTarget record;
    bool selected = true;
};

inline TargetList targetList(std::vector<FlaggedTarget> flagged)
{
    TargetList list;
    list.reserve(flagged.size());
    for (auto& [record, selected] : flagged)
        list.push_back(std::move(record), selected);
    return list;
}

// The list with the record at index changed by edit and every flag kept: records are not written in place.
template <typename Edit> TargetList withEditedRecord(const TargetList& list, size_t index, Edit edit)
{
    std::vector<CleanupTarget> records(list.begin(), list.end());
    edit(records[index]);
    return TargetList(std::move(records), list.flags());
}
