#pragma once

#include "ui/main_window/ListCard.h"

struct PanelContext;

// The "File Preview" card: the first six of the store's largest files, each revealed by a click, and a
// chevron that opens the pre-clean detail sheet.
class FileCandidatesPanel : public ListCard
{
    Q_OBJECT
public:
    static constexpr int shownCandidates = 6;

    FileCandidatesPanel(PanelContext& context, QWidget* parent);
};
