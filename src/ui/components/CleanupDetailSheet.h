#pragma once

#include "engine/Models.h"
#include "ui/components/Binding.h"

#include <QDialog>
#include <QSet>
#include <QUuid>
#include <vector>

class QLabel;
class QScrollArea;
class QVBoxLayout;

// The window-modal review before a clean: the page's items as categories that open into their paths, each
// with its own checkbox, Select All / Deselect All, the selected totals, and the scan's largest files on
// top. Every tick is written at once through the binding to the whole item list and only ever changes
// selection flags; Done just closes.
class CleanupDetailSheet : public QDialog
{
    Q_OBJECT
public:
    CleanupDetailSheet(Binding<std::vector<CleanupItem>> items, CleanerModule module,
                       std::vector<FileCandidate> candidates, QWidget* parent = nullptr);
    ~CleanupDetailSheet() override;

    // Indices into the list of the items this sheet shows, in list order.
    std::vector<int> itemIndices() const;
    int64_t selectedPathCount() const;
    int64_t selectedPathBytes() const;
    QString subtitle() const;

    // Selects (true) or clears every cleanable shown item with all its paths.
    void selectAll(bool value);
    // The item at index is selected exactly when one of its paths is.
    void syncItemSelection(int index);

    const QSet<QUuid>& expandedItems() const { return expandedItems_; }
    bool isExpanded(const QUuid& itemId) const { return expandedItems_.contains(itemId); }
    void setExpanded(const QUuid& itemId, bool expanded);

    // Shows the list as the binding reads now; the owner calls it whenever the list changed.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Category;

    void rebuild();
    void buildTargets(Category& category);
    void write(std::vector<CleanupItem> items);
    // Writes only the selection flags of the given item into the current list, matched by identifiers.
    void writeSelection(const CleanupItem& item);
    std::vector<std::pair<QUuid, std::vector<QUuid>>> shape() const;

    Binding<std::vector<CleanupItem>> items_;
    CleanerModule module_;
    std::vector<FileCandidate> candidates_;
    QSet<QUuid> expandedItems_;

    QLabel* subtitle_;
    QScrollArea* scroll_;
    QWidget* content_ = nullptr;
    std::vector<std::unique_ptr<Category>> categories_;
    std::vector<std::pair<QUuid, std::vector<QUuid>>> builtShape_;
};
