#pragma once

#include "engine/Models.h"

#include <QDialog>
#include <QSet>
#include <QUuid>
#include <vector>

class CleanerStore;
class CleanupDetailDelegate;
class CleanupDetailModel;
class QLabel;
class QModelIndex;
class QTreeView;

// The window-modal review before a clean: the page's items as categories that open into their paths, each
// with its own checkbox, Select All / Deselect All, the selected totals, and the scan's largest files on
// top. Every tick is one store command by identifier and only ever changes selection flags; the list and
// the totals follow the store's results and selection signals in place. Done just closes.
class CleanupDetailSheet : public QDialog
{
    Q_OBJECT
public:
    CleanupDetailSheet(CleanerStore& store, CleanerModule module, QWidget* parent = nullptr);
    ~CleanupDetailSheet() override;

    // Indices into the store's list of the items this sheet shows, in list order.
    std::vector<int> itemIndices() const;
    int64_t selectedPathCount() const;
    int64_t selectedPathBytes() const;
    QString subtitle() const;

    // Selects (true) or clears every cleanable shown item with all its paths, as one store write.
    void selectAll(bool value);

    const QSet<QUuid>& expandedItems() const { return expandedItems_; }
    bool isExpanded(const QUuid& itemId) const { return expandedItems_.contains(itemId); }
    void setExpanded(const QUuid& itemId, bool expanded);

    CleanupDetailModel* model() const { return model_; }
    QTreeView* view() const { return view_; }
    CleanupDetailDelegate* delegate() const { return delegate_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void modelReset();
    void updateSubtitle();

    CleanerStore& store_;
    CleanerModule module_;
    QSet<QUuid> expandedItems_;

    QLabel* subtitle_;
    CleanupDetailModel* model_;
    CleanupDetailDelegate* delegate_;
    QTreeView* view_;
};
