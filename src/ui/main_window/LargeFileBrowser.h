#pragma once

#include "ui/components/LargeFileFilters.h"
#include "ui/main_window/ListCard.h"

#include <QDateTime>
#include <memory>
#include <vector>

class CleanerStore;
class ItemRowSet;
class QLabel;
struct PanelContext;

// The large-files page's main card: the large files of the last scan, largest first, narrowed by kind and
// age, with two buttons that select or deselect every file the filters show.
class LargeFileBrowser : public ListCard
{
    Q_OBJECT
public:
    LargeFileBrowser(PanelContext& context, QWidget* parent);
    ~LargeFileBrowser() override;

    // The indices into cleanupItems the browser shows: large-file items with a first target that passes
    // both filters, by size, largest first; equal sizes keep the store's order.
    static std::vector<int> filteredIndices(const CleanerStore& store, LargeFileKindFilter kind,
                                            LargeFileAgeFilter age, const QDateTime& now);
    // Selects or deselects, item and targets, exactly the files the filters show.
    static void setSelection(CleanerStore& store, LargeFileKindFilter kind, LargeFileAgeFilter age,
                             const QDateTime& now, bool selected);

    // The rows shown, top to bottom.
    const ItemRowSet& rows() const { return *rows_; }

private:
    void refresh();

    PanelContext& context_;
    QLabel* count_;
    std::unique_ptr<ItemRowSet> rows_;
};
