#include "ui/main_window/FileCandidatesPanel.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/FileCandidateButton.h"
#include "ui/components/Icons.h"
#include "ui/main_window/ListRows.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/WindowState.h"

#include <QToolButton>

FileCandidatesPanel::FileCandidatesPanel(PanelContext& context, QWidget* parent)
    : ListCard(L::tr(QStringLiteral("文件预览")), parent)
{
    setObjectName(QStringLiteral("fileCandidates"));
    const auto& candidates = context.store.fileCandidates();

    auto* viewAll = new QToolButton(this);
    viewAll->setObjectName(QStringLiteral("viewAllCandidates"));
    viewAll->setAutoRaise(true);
    viewAll->setIcon(Icons::icon(QStringLiteral("chevron.right"), Theme::blSecondaryText(), 14));
    viewAll->setIconSize({14, 14});
    viewAll->setEnabled(!candidates.empty());
    viewAll->setToolTip(L::tr(QStringLiteral("查看全部")));
    viewAll->setAccessibleName(viewAll->toolTip());
    WindowState* state = &context.state;
    connect(viewAll, &QToolButton::clicked, state, [state] { state->setShowingPreview(true); });
    addHeaderWidget(viewAll);

    if (candidates.empty()) {
        QWidget* empty = ListRows::emptyState(context.store.isScanning(), this);
        empty->setMinimumHeight(120);
        addRow(empty);
        return;
    }
    const size_t shown = std::min(candidates.size(), size_t(shownCandidates));
    for (size_t i = 0; i < shown; ++i)
        addRow(new FileCandidateButton(candidates[i], this));
}
