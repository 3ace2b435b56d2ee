/*
 * Shows the leading entries of the store's file candidates as buttons. The constructor builds the
 * header control and the keyed row holder, ties refresh() to the result and scanning signals and
 * runs it once; from then on refresh() reads the list again and brings the rows and the header
 * control up to date.
 */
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
#include <span>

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
    // The state is the receiver too, so the connection ends with the object the lambda points to.
    connect(viewAll, &QToolButton::clicked, state, [state] { state->setShowingPreview(true); });
    addHeaderWidget(viewAll);
    viewAll_ = viewAll;
    // The holder notes how many widgets the column has when it is made and puts its rows after
    // them, so anything meant to stand above the files must already be there.
    buttons_ = std::make_unique<KeyedRows<FileCandidateButton, std::filesystem::path>>(
        column(), [](bool isScanning, QWidget* parent) {
            QWidget* empty = ListRows::emptyState(isScanning, parent);
            empty->setMinimumHeight(120);
            return empty;
        });

    (new ShownRefresh(this, [this] { refresh(); }))
        ->watch(&context.store, &CleanerStore::resultsChanged)
        ->watch(&context.store, &CleanerStore::isScanningChanged);
    // The first fill needs both viewAll_ and buttons_, which refresh() uses unchecked.
    refresh();
}

void FileCandidatesPanel::refresh()
{
    const CleanerStore& store = context_.store;
    const auto& candidates = store.fileCandidates();
    viewAll_->setEnabled(!candidates.empty());

    // Each scan names its files anew: a button is kept by the file's location.
    const std::span shown(candidates.data(), std::min(candidates.size(), size_t(shownCandidates)));
    // Nine candidates give six buttons, two give two. A file pushed to seventh place loses its
    // button and gets a new one if it returns.
    buttons_->show(
        shown, store.isScanning(), [](const FileCandidate& file) { return file.url; },
        [](const FileCandidate& file, QWidget* parent) { return new FileCandidateButton(file, parent); },
        [](FileCandidateButton* button, const FileCandidate& file) { button->setFile(file); });
}
