#include "ui/components/CleanupDetailSheet.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/CleanupDetailDelegate.h"
#include "ui/components/CleanupDetailModel.h"
#include "ui/components/CleanupDetailView.h"
#include "ui/components/Icons.h"
#include "ui/components/SheetFrame.h"
#include "ui/components/Theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: rgba(0,0,0,0.1);"));
    return line;
}
} // namespace

CleanupDetailSheet::CleanupDetailSheet(CleanerStore& store, CleanerModule module, QWidget* parent)
    : QDialog(parent), store_(store), module_(module)
{
    setObjectName(QStringLiteral("cleanupDetailSheet"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(L::tr(QStringLiteral("清理前详情")));
    SheetFrame::fit(this, QSize(900, 640));

    QWidget* body = SheetFrame::body(this);
    auto* page = new QVBoxLayout(body);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 20, 20, 20);
    header->setSpacing(8);
    auto* headline = new QVBoxLayout;
    headline->setSpacing(4);
    QLabel* title = Theme::label(L::tr(QStringLiteral("清理前详情")), Theme::font(20, QFont::Bold), {}, this);
    title->setObjectName(QStringLiteral("sheetTitle"));
    headline->addWidget(title);
    subtitle_ = Theme::label(QString(), Theme::font(12), Theme::blSecondaryText(), this);
    subtitle_->setObjectName(QStringLiteral("sheetSubtitle"));
    headline->addWidget(subtitle_);
    header->addLayout(headline);
    header->addStretch(1);

    auto* deselectAll = new QPushButton(Icons::icon(QStringLiteral("xmark.circle"), Theme::blText(), 14),
                                        L::tr(QStringLiteral("全不选")), this);
    deselectAll->setObjectName(QStringLiteral("deselectAllButton"));
    deselectAll->setAutoDefault(false);
    connect(deselectAll, &QPushButton::clicked, this, [this] { selectAll(false); });
    header->addWidget(deselectAll);
    auto* selectAllButton =
        new QPushButton(Icons::icon(QStringLiteral("checkmark.circle"), Theme::blText(), 14),
                        L::tr(QStringLiteral("全选")), this);
    selectAllButton->setObjectName(QStringLiteral("selectAllButton"));
    selectAllButton->setAutoDefault(false);
    connect(selectAllButton, &QPushButton::clicked, this, [this] { selectAll(true); });
    header->addWidget(selectAllButton);
    auto* done = new QPushButton(L::tr(QStringLiteral("完成")), this);
    done->setObjectName(QStringLiteral("doneButton"));
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    header->addWidget(done);
    page->addLayout(header);
    page->addWidget(divider(this));

    model_ = new CleanupDetailModel(store_, module_, this);
    delegate_ = new CleanupDetailDelegate(this);
    view_ = new CleanupDetailView(this);
    view_->setObjectName(QStringLiteral("detailList"));
    view_->setAccessibleName(L::tr(QStringLiteral("清理前详情")));
    view_->setFrameShape(QFrame::NoFrame);
    view_->setHeaderHidden(true);
    // The delegate draws the disclosure and the paths' indent itself, inside the list's page margins.
    view_->setRootIsDecorated(false);
    view_->setIndentation(0);
    view_->setItemsExpandable(true);
    view_->setExpandsOnDoubleClick(false);
    view_->setSelectionMode(QAbstractItemView::NoSelection);
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setUniformRowHeights(false);
    view_->setAnimated(false);
    view_->header()->setStretchLastSection(true);
    view_->viewport()->setStyleSheet(QStringLiteral("background: white;"));
    view_->setModel(model_);
    view_->setItemDelegate(delegate_);
    page->addWidget(view_, 1);

    connect(delegate_, &CleanupDetailDelegate::expansionToggleRequested, this,
            [this](const QModelIndex& index) { view_->setExpanded(index, !view_->isExpanded(index)); });
    connect(view_, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        expandedItems_.insert(index.data(CleanupDetailModel::ItemIdRole).toUuid());
    });
    connect(view_, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        expandedItems_.remove(index.data(CleanupDetailModel::ItemIdRole).toUuid());
    });
    connect(model_, &QAbstractItemModel::modelReset, this, &CleanupDetailSheet::modelReset);
    connect(&store_, &CleanerStore::resultsChanged, this, &CleanupDetailSheet::updateSubtitle);
    connect(&store_, &CleanerStore::selectionChanged, this, &CleanupDetailSheet::updateSubtitle);

    updateSubtitle();
}

CleanupDetailSheet::~CleanupDetailSheet() = default;

void CleanupDetailSheet::modelReset()
{
    // A rescan replaced the list: the categories that were open stay open by identity.
    for (const QUuid& id : QSet<QUuid>(expandedItems_)) {
        const QModelIndex index = model_->indexOf(id);
        if (index.isValid())
            view_->setExpanded(index, true);
    }
    updateSubtitle();
}

std::vector<int> CleanupDetailSheet::itemIndices() const
{
    return model_->itemIndices();
}

int64_t CleanupDetailSheet::selectedPathCount() const
{
    return store_.selectedPathCount(module_);
}

int64_t CleanupDetailSheet::selectedPathBytes() const
{
    return store_.selectedBytes(module_);
}

QString CleanupDetailSheet::subtitle() const
{
    return L::tr(QStringLiteral("已选择 %d 个路径，预计释放 %@"),
                 {selectedPathCount(), formattedBytes(selectedPathBytes())});
}

void CleanupDetailSheet::updateSubtitle()
{
    subtitle_->setText(subtitle());
}

void CleanupDetailSheet::selectAll(bool value)
{
    // Identifiers are collected first and sent in one call, so the list is no longer being walked
    // when the store changes it.
    std::vector<Identifier> ids;
    const std::vector<CleanupItem>& items = store_.cleanupItems();
    for (int i : itemIndices()) {
        // Items that cannot be cleaned keep their flags.
        if (items[size_t(i)].isCleanable)
            ids.push_back(items[size_t(i)].id);
    }
    if (!ids.empty())
        store_.setItemsSelected(ids, value);
}

// For a shown item the view's signals update the set. For an item not in the list, a request to
// collapse forgets its id, while a request to expand is ignored.
void CleanupDetailSheet::setExpanded(const QUuid& itemId, bool expanded)
{
    const QModelIndex index = model_->indexOf(itemId);
    if (index.isValid())
        view_->setExpanded(index, expanded);
    else if (!expanded)
        expandedItems_.remove(itemId);
}

void CleanupDetailSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window, and must not undo what the user has opened.
    if (event->spontaneous())
        return;
    // Each presentation opens the first three categories shown, and only those.
    view_->collapseAll();
    // Also drops ids kept for items that are no longer listed, which collapsing the view's rows
    // cannot reach.
    expandedItems_.clear();
    // With five categories the first three open; with two, both do. The expanded signal refills
    // the set.
    for (int c = 0; c < model_->categoryCount() && c < 3; ++c)
        view_->setExpanded(model_->categoryIndex(c), true);
}
