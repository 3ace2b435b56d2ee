#include "ui/main_window/FileCandidatesPanel.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/FileCandidateButton.h"
#include "ui/components/Icons.h"
#include "ui/main_window/ListRows.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/ShownRefresh.h"
#include "ui/main_window/WindowState.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

FileCandidatesPanel::FileCandidatesPanel(PanelContext& context, QWidget* parent)
    : ListCard(L::tr(QStringLiteral("文件预览")), parent), context_(context)
{
    setObjectName(QStringLiteral("fileCandidates"));

    auto* viewAll = new QToolButton(this);
    viewAll->setObjectName(QStringLiteral("viewAllCandidates"));
    viewAll->setAutoRaise(true);
    viewAll->setIcon(Icons::icon(QStringLiteral("chevron.right"), Theme::blSecondaryText(), 14));
    viewAll->setIconSize({14, 14});
    viewAll->setToolTip(L::tr(QStringLiteral("查看全部")));
    viewAll->setAccessibleName(viewAll->toolTip());
    WindowState* state = &context.state;
    connect(viewAll, &QToolButton::clicked, state, [state] { state->setShowingPreview(true); });
    addHeaderWidget(viewAll);
    viewAll_ = viewAll;

    (new ShownRefresh(this, [this] { refresh(); }))
        ->watch(&context.store, &CleanerStore::resultsChanged)
        ->watch(&context.store, &CleanerStore::isScanningChanged);
    refresh();
}

void FileCandidatesPanel::refresh()
{
    const CleanerStore& store = context_.store;
    const auto& candidates = store.fileCandidates();
    viewAll_->setEnabled(!candidates.empty());

    if (empty_ && (!candidates.empty() || emptyScanning_ != store.isScanning())) {
        delete empty_;
        empty_ = nullptr;
    }
    if (candidates.empty() && !empty_) {
        QWidget* empty = ListRows::emptyState(store.isScanning(), this);
        empty->setMinimumHeight(120);
        addRow(empty);
        empty->show();
        empty_ = empty;
        emptyScanning_ = store.isScanning();
    }

    // Each scan names its files anew: a button is kept by the file's location.
    const size_t count = std::min(candidates.size(), size_t(shownCandidates));
    std::vector<FileCandidateButton*> shown;
    for (size_t i = 0; i < count; ++i) {
        const FileCandidate& file = candidates[i];
        const auto kept =
            std::find_if(buttons_.begin(), buttons_.end(),
                         [&file](const FileCandidateButton* b) { return b && b->file().url == file.url; });
        if (kept != buttons_.end()) {
            shown.push_back(std::exchange(*kept, nullptr));
            shown.back()->setFile(file);
        } else {
            shown.push_back(new FileCandidateButton(file, this));
        }
    }
    for (FileCandidateButton* gone : buttons_)
        delete gone;
    // Rows follow the header, in the store's order.
    for (size_t i = 0; i < shown.size(); ++i) {
        column()->removeWidget(shown[i]);
        column()->addWidget(shown[i]);
        shown[i]->raise();
        if (!shown[i]->isVisibleTo(this))
            shown[i]->show();
    }
    buttons_ = std::move(shown);
}
