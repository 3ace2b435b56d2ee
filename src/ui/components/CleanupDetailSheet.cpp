#include "ui/components/CleanupDetailSheet.h"

#include "engine/Localization.h"
#include "ui/components/CleanupDetailCategoryHeader.h"
#include "ui/components/CleanupTargetRow.h"
#include "ui/components/FileCandidateButton.h"
#include "ui/components/Icons.h"
#include "ui/components/PlainIconButton.h"
#include "ui/components/Theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

struct CleanupDetailSheet::Category
{
    int index;
    QUuid itemId;
    QWidget* block;
    CleanupDetailCategoryHeader* header;
    PlainIconButton* chevron;
    QWidget* targetsBox;
    QVBoxLayout* targetsLayout;
    std::vector<CleanupTargetRow*> rows;
};

namespace {
// The element at index when it still is the item with that identifier, else wherever that item is now;
// nothing once a newer scan replaced it.
const CleanupItem* locate(const std::vector<CleanupItem>& items, int index, const QUuid& itemId)
{
    if (index >= 0 && size_t(index) < items.size() && items[size_t(index)].id == itemId)
        return &items[size_t(index)];
    const auto found =
        std::find_if(items.begin(), items.end(), [&](const CleanupItem& i) { return i.id == itemId; });
    return found == items.end() ? nullptr : &*found;
}

CleanupItem* locate(std::vector<CleanupItem>& items, int index, const QUuid& itemId)
{
    return const_cast<CleanupItem*>(locate(std::as_const(items), index, itemId));
}

const CleanupTarget* locateTarget(const CleanupItem& item, int index, const QUuid& targetId)
{
    if (index >= 0 && size_t(index) < item.targets.size() && item.targets[size_t(index)].id == targetId)
        return &item.targets[size_t(index)];
    const auto found = std::find_if(item.targets.begin(), item.targets.end(),
                                    [&](const CleanupTarget& t) { return t.id == targetId; });
    return found == item.targets.end() ? nullptr : &*found;
}

bool anySelected(const CleanupItem& item)
{
    return std::any_of(item.targets.begin(), item.targets.end(),
                       [](const CleanupTarget& t) { return t.isSelected; });
}

QString disclosureSymbol(bool expanded)
{
    return expanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right");
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: rgba(0,0,0,0.1);"));
    return line;
}

QLabel* sectionHeader(const QString& text, const QString& name, QWidget* parent)
{
    QLabel* label = Theme::label(text, Theme::font(11, QFont::DemiBold), Theme::blSecondaryText(), parent);
    label->setObjectName(name);
    label->setContentsMargins(0, 10, 0, 4);
    return label;
}
} // namespace

CleanupDetailSheet::CleanupDetailSheet(Binding<std::vector<CleanupItem>> items, CleanerModule module,
                                       std::vector<FileCandidate> candidates, QWidget* parent)
    : QDialog(parent), items_(std::move(items)), module_(module), candidates_(std::move(candidates))
{
    setObjectName(QStringLiteral("cleanupDetailSheet"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(L::tr(QStringLiteral("清理前详情")));
    setFixedSize(900, 640);
    Theme::setTextColor(this, Theme::blText());

    auto* page = new QVBoxLayout(this);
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

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("detailList"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setStyleSheet(QStringLiteral("background: white;"));
    page->addWidget(scroll_, 1);

    rebuild();
}

CleanupDetailSheet::~CleanupDetailSheet() = default;

std::vector<int> CleanupDetailSheet::itemIndices() const
{
    const std::vector<CleanupItem> items = items_.get();
    std::vector<int> result;
    for (size_t i = 0; i < items.size(); ++i)
        if (module_ == CleanerModule::smartScan || items[i].module == module_)
            result.push_back(int(i));
    return result;
}

int64_t CleanupDetailSheet::selectedPathCount() const
{
    const std::vector<CleanupItem> items = items_.get();
    int64_t count = 0;
    for (int i : itemIndices()) {
        const CleanupItem& item = items[size_t(i)];
        if (item.isSelected && item.isCleanable)
            count += std::count_if(item.targets.begin(), item.targets.end(),
                                   [](const CleanupTarget& t) { return t.isSelected; });
    }
    return count;
}

int64_t CleanupDetailSheet::selectedPathBytes() const
{
    const std::vector<CleanupItem> items = items_.get();
    int64_t bytes = 0;
    for (int i : itemIndices())
        bytes += items[size_t(i)].selectedBytes();
    return bytes;
}

QString CleanupDetailSheet::subtitle() const
{
    return L::tr(QStringLiteral("已选择 %d 个路径，预计释放 %@"),
                 {selectedPathCount(), formattedBytes(selectedPathBytes())});
}

void CleanupDetailSheet::selectAll(bool value)
{
    std::vector<CleanupItem> items = items_.get();
    bool changed = false;
    for (int i : itemIndices()) {
        CleanupItem& item = items[size_t(i)];
        // Items that cannot be cleaned keep their flags.
        if (!item.isCleanable)
            continue;
        item.isSelected = value;
        for (CleanupTarget& target : item.targets)
            target.isSelected = value;
        changed = true;
    }
    // One write for the whole change: the owner turns it into per-item updates.
    if (changed)
        write(std::move(items));
}

void CleanupDetailSheet::syncItemSelection(int index)
{
    std::vector<CleanupItem> items = items_.get();
    if (index < 0 || size_t(index) >= items.size())
        return;
    CleanupItem& item = items[size_t(index)];
    const bool selected = anySelected(item);
    if (item.isSelected == selected)
        return;
    item.isSelected = selected;
    write(std::move(items));
}

void CleanupDetailSheet::write(std::vector<CleanupItem> items)
{
    // The owner may close and delete the sheet in reaction to the write.
    QPointer<CleanupDetailSheet> self(this);
    items_.set(items);
    if (self)
        refresh();
}

void CleanupDetailSheet::writeSelection(const CleanupItem& value)
{
    std::vector<CleanupItem> items = items_.get();
    CleanupItem* item = locate(items, -1, value.id);
    if (!item)
        return; // replaced by a newer scan meanwhile
    item->isSelected = value.isSelected;
    for (size_t t = 0; t < item->targets.size(); ++t) {
        if (const CleanupTarget* given = locateTarget(value, int(t), item->targets[t].id))
            item->targets[t].isSelected = given->isSelected;
    }
    write(std::move(items));
}

void CleanupDetailSheet::setExpanded(const QUuid& itemId, bool expanded)
{
    if (expanded)
        expandedItems_.insert(itemId);
    else
        expandedItems_.remove(itemId);
    for (auto& category : categories_) {
        if (category->itemId != itemId)
            continue;
        category->chevron->setSymbol(disclosureSymbol(expanded));
        if (expanded) {
            if (category->rows.empty())
                buildTargets(*category);
        } else {
            // Rows may be inside their own signal handlers: removed now, deleted later.
            for (CleanupTargetRow* row : category->rows) {
                row->hide();
                row->deleteLater();
            }
            category->rows.clear();
        }
        category->targetsBox->setVisible(expanded && !category->rows.empty());
    }
}

void CleanupDetailSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Each presentation opens the first three categories shown, and only those.
    const std::vector<CleanupItem> items = items_.get();
    const std::vector<int> shown = itemIndices();
    QSet<QUuid> first;
    for (size_t n = 0; n < shown.size() && n < 3; ++n)
        first.insert(items[size_t(shown[n])].id);
    QSet<QUuid> closing = expandedItems_;
    closing.subtract(first);
    for (const QUuid& id : closing)
        setExpanded(id, false);
    for (const QUuid& id : first)
        setExpanded(id, true);
}

std::vector<std::pair<QUuid, std::vector<QUuid>>> CleanupDetailSheet::shape() const
{
    const std::vector<CleanupItem> items = items_.get();
    std::vector<std::pair<QUuid, std::vector<QUuid>>> result;
    for (int i : itemIndices()) {
        std::vector<QUuid> targets;
        for (const CleanupTarget& target : items[size_t(i)].targets)
            targets.push_back(target.id);
        result.emplace_back(items[size_t(i)].id, std::move(targets));
    }
    return result;
}

void CleanupDetailSheet::refresh()
{
    if (shape() != builtShape_) {
        rebuild();
        return;
    }
    subtitle_->setText(subtitle());
    const std::vector<CleanupItem> items = items_.get();
    for (auto& category : categories_) {
        category->header->refresh();
        const CleanupItem* item = locate(items, category->index, category->itemId);
        for (CleanupTargetRow* row : category->rows) {
            row->refresh();
            if (item)
                row->setSelectionEnabled(item->isCleanable);
        }
    }
}

void CleanupDetailSheet::rebuild()
{
    const int scrolled = scroll_->verticalScrollBar()->value();
    if (content_) {
        // Widgets of the old list may be running their own handlers: keep them until the event loop.
        scroll_->takeWidget();
        content_->hide();
        content_->setParent(this);
        content_->deleteLater();
    }
    categories_.clear();
    builtShape_ = shape();

    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("detailListContent"));
    auto* list = new QVBoxLayout(content_);
    list->setContentsMargins(20, 4, 20, 16);
    list->setSpacing(0);

    if (!candidates_.empty()) {
        list->addWidget(
            sectionHeader(L::tr(QStringLiteral("最大项目")), QStringLiteral("largestItemsHeader"), content_));
        for (const FileCandidate& candidate : candidates_)
            list->addWidget(new FileCandidateButton(candidate, content_));
    }

    list->addWidget(
        sectionHeader(L::tr(QStringLiteral("清理项目")), QStringLiteral("cleanupItemsHeader"), content_));
    const std::vector<CleanupItem> items = items_.get();
    for (int index : itemIndices()) {
        const CleanupItem& item = items[size_t(index)];
        auto category = std::make_unique<Category>();
        category->index = index;
        category->itemId = item.id;

        category->block = new QWidget(content_);
        category->block->setObjectName(QStringLiteral("category"));
        auto* block = new QVBoxLayout(category->block);
        block->setContentsMargins(0, 6, 0, 6);
        block->setSpacing(4);

        auto* labelLine = new QHBoxLayout;
        labelLine->setSpacing(6);
        category->chevron = new PlainIconButton(disclosureSymbol(false), QString(), category->block);
        category->chevron->setObjectName(QStringLiteral("disclosureButton"));
        category->chevron->setFixedSize(18, 18);
        category->chevron->setAccessibleName(item.title);
        Theme::setTextColor(category->chevron, Theme::blSecondaryText());
        labelLine->addWidget(category->chevron, 0, Qt::AlignVCenter);

        const QUuid itemId = item.id;
        auto lastSeen = std::make_shared<CleanupItem>(item);
        Binding<CleanupItem> itemBinding{[this, index, itemId, lastSeen] {
                                             const std::vector<CleanupItem> current = items_.get();
                                             if (const CleanupItem* found = locate(current, index, itemId))
                                                 *lastSeen = *found;
                                             return *lastSeen;
                                         },
                                         [this](const CleanupItem& value) { writeSelection(value); }};
        category->header = new CleanupDetailCategoryHeader(itemBinding, category->block);
        labelLine->addWidget(category->header, 1);
        block->addLayout(labelLine);

        category->targetsBox = new QWidget(category->block);
        category->targetsBox->setObjectName(QStringLiteral("targets"));
        category->targetsLayout = new QVBoxLayout(category->targetsBox);
        // Paths sit under the header's checkbox, as a disclosure's content does.
        category->targetsLayout->setContentsMargins(24, 0, 0, 0);
        category->targetsLayout->setSpacing(0);
        category->targetsBox->hide();
        block->addWidget(category->targetsBox);

        connect(category->chevron, &QAbstractButton::clicked, this,
                [this, itemId] { setExpanded(itemId, !isExpanded(itemId)); });
        connect(category->header, &CleanupDetailCategoryHeader::toggleRequested, this,
                [this, itemId] { setExpanded(itemId, !isExpanded(itemId)); });

        list->addWidget(category->block);
        list->addWidget(divider(content_));
        categories_.push_back(std::move(category));
    }
    list->addStretch(1);

    subtitle_->setText(subtitle());
    scroll_->setWidget(content_);
    for (auto& category : categories_)
        if (expandedItems_.contains(category->itemId))
            setExpanded(category->itemId, true);
    content_->adjustSize();
    scroll_->verticalScrollBar()->setValue(scrolled);
}

void CleanupDetailSheet::buildTargets(Category& category)
{
    const std::vector<CleanupItem> items = items_.get();
    const CleanupItem* item = locate(items, category.index, category.itemId);
    if (!item)
        return;
    const int index = category.index;
    const QUuid itemId = category.itemId;
    for (size_t t = 0; t < item->targets.size(); ++t) {
        const QUuid targetId = item->targets[t].id;
        auto lastSeen = std::make_shared<CleanupTarget>(item->targets[t]);
        Binding<CleanupTarget> targetBinding{
            [this, index, itemId, t, targetId, lastSeen] {
                const std::vector<CleanupItem> current = items_.get();
                if (const CleanupItem* owner = locate(current, index, itemId))
                    if (const CleanupTarget* found = locateTarget(*owner, int(t), targetId))
                        *lastSeen = *found;
                return *lastSeen;
            },
            [this, index, itemId, t, targetId](const CleanupTarget& value) {
                std::vector<CleanupItem> current = items_.get();
                CleanupItem* owner = locate(current, index, itemId);
                if (!owner)
                    return;
                auto* target = const_cast<CleanupTarget*>(locateTarget(*owner, int(t), targetId));
                if (!target || target->isSelected == value.isSelected)
                    return;
                target->isSelected = value.isSelected;
                const int ownerIndex = int(owner - current.data());
                QPointer<CleanupDetailSheet> self(this);
                write(std::move(current));
                // The path's flag changed: bring the item's flag in line with its paths.
                if (self)
                    syncItemSelection(ownerIndex);
            }};
        auto* row = new CleanupTargetRow(targetBinding, item->isCleanable, category.targetsBox);
        category.targetsLayout->addWidget(row);
        category.rows.push_back(row);
    }
}
