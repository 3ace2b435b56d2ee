#pragma once

#include "engine/CleanupTarget.h"

#include <cstddef>
#include <memory>
#include <vector>

// An item's targets and which of them are ticked. The records are shared by every copy of the list (the
// smart scan's record and each module's page hold the same items, and for a Trash of 100,000 entries a
// copy of them would be tens of megabytes) and are never written once shared. The flags are each copy's
// own, one bit a target, copied with the list: a tick writes one bit of one page's list, never the
// records, and no other page sees it.
//
// A list is used by one thread at a time; copies of it may live on other threads (a clean's items).
class TargetList
{
public:
    using value_type = CleanupTarget;
    using size_type = std::size_t;
    using const_iterator = std::vector<CleanupTarget>::const_iterator;

    TargetList() = default;
    // Every record with the same flag.
    TargetList(std::vector<CleanupTarget> records, bool selected);
    // One flag for each record, in the same order.
    TargetList(std::vector<CleanupTarget> records, std::vector<bool> flags);
    TargetList(const TargetList&) = default;
    TargetList& operator=(const TargetList&) = default;
    TargetList(TargetList&& other) noexcept;
    TargetList& operator=(TargetList&& other) noexcept;

    // The records.
    size_type size() const { return records().size(); }
    bool empty() const { return records().empty(); }
    const_iterator begin() const { return records().begin(); }
    const_iterator end() const { return records().end(); }
    const CleanupTarget& operator[](size_type index) const { return records()[index]; }
    const CleanupTarget& front() const { return records().front(); }
    const CleanupTarget& back() const { return records().back(); }
    // Whether the two lists read the very same records.
    bool sharesWith(const TargetList& other) const { return records_ && records_ == other.records_; }

    // The flags: this list's own.
    bool isSelected(size_type index) const { return flags_[index]; }
    const std::vector<bool>& flags() const { return flags_; }
    bool anySelected() const { return selectedCount_ > 0; }
    void setSelected(size_type index, bool selected);
    // Gives every target the flag; whether any flag changed.
    bool setAllSelected(bool selected);

    // Building, by the scanners and tests before the list is handed on. Records shared with another list
    // are copied first.
    void push_back(CleanupTarget target, bool selected);
    void reserve(size_type count);
    void clear();

private:
    const std::vector<CleanupTarget>& records() const { return records_ ? *records_ : none(); }
    static const std::vector<CleanupTarget>& none();
    std::vector<CleanupTarget>& ownRecords();

    // Written only through ownRecords(), which first makes them this list's alone.
    std::shared_ptr<std::vector<CleanupTarget>> records_;
    std::vector<bool> flags_;
    size_type selectedCount_ = 0;
};
