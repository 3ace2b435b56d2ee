/*
 * Keeps three things in step: the shared records, this list's own flags, and a running count of
 * set flags, so that asking whether anything is ticked needs no scan. Ticking touches only the
 * flags and the count. Every change to the records goes through ownRecords(), which first makes
 * them this list's alone; clear() just lets go of them. A null record pointer stands for an empty
 * list.
 */
#include "engine/TargetList.h"

#include <algorithm>
#include <atomic>
#include <utility>

TargetList::TargetList(std::vector<CleanupTarget> records, bool selected)
    : flags_(records.size(), selected), selectedCount_(selected ? records.size() : 0)
{
    if (!records.empty())
        records_ = std::make_shared<std::vector<CleanupTarget>>(std::move(records));
}

TargetList::TargetList(std::vector<CleanupTarget> records, std::vector<bool> flags) : flags_(std::move(flags))
{
    // A short flag vector is filled up with false and a long one cut before counting: three
    // records with {true} become {true, false, false}, count 1.
    flags_.resize(records.size(), false);
    selectedCount_ = size_type(std::count(flags_.begin(), flags_.end(), true));
    if (!records.empty())
        records_ = std::make_shared<std::vector<CleanupTarget>>(std::move(records));
}

TargetList::TargetList(TargetList&& other) noexcept
    : records_(std::move(other.records_)), flags_(std::move(other.flags_)),
      selectedCount_(std::exchange(other.selectedCount_, 0))
{
    // A moved-from vector is only promised to be valid, so clearing it makes the source a true
    // empty list, matching its null records and zero count.
    other.flags_.clear();
}

TargetList& TargetList::operator=(TargetList&& other) noexcept
{
    // Without this test a self-move would clear the list's own flags.
    if (this != &other) {
        records_ = std::move(other.records_);
        flags_ = std::move(other.flags_);
        selectedCount_ = std::exchange(other.selectedCount_, 0);
        other.flags_.clear();
    }
    return *this;
}

const std::vector<CleanupTarget>& TargetList::none()
{
    // One object for all empty lists: begin() and end() each call records(), and their iterators
    // must belong to the same vector.
    static const std::vector<CleanupTarget> nothing;
    return nothing;
}

void TargetList::setSelected(size_type index, bool selected)
{
    // Setting a flag to the value it has must not move the count. The index is not checked; it
    // must be below size().
    if (flags_[index] == selected)
        return;
    flags_[index] = selected;
    if (selected)
        ++selectedCount_;
    else
        --selectedCount_;
}

bool TargetList::setAllSelected(bool selected)
{
    // The count alone tells whether all flags already agree: with 2 of 3 ticked, selecting all
    // wants 3 and rewrites, clearing all wants 0 and rewrites. An empty list reports no change.
    const size_type wanted = selected ? flags_.size() : 0;
    if (selectedCount_ == wanted)
        return false;
    flags_.assign(flags_.size(), selected);
    selectedCount_ = wanted;
    return true;
}

std::vector<CleanupTarget>& TargetList::ownRecords()
{
    if (!records_)
        records_ = std::make_shared<std::vector<CleanupTarget>>();
    else if (records_.use_count() > 1)
        records_ = std::make_shared<std::vector<CleanupTarget>>(*records_);
    else
        // The last other owner may have let go on another thread; its reads come before our writes.
        std::atomic_thread_fence(std::memory_order_acquire);
    return *records_;
}

void TargetList::push_back(CleanupTarget target, bool selected)
{
    ownRecords().push_back(std::move(target));
    flags_.push_back(selected);
    if (selected)
        ++selectedCount_;
}

void TargetList::reserve(size_type count)
{
    ownRecords().reserve(count);
    flags_.reserve(count);
}

void TargetList::clear()
{
    // Drops only this list's share; copies keep their records.
    records_.reset();
    flags_.clear();
    selectedCount_ = 0;
}
