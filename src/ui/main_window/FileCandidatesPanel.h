#pragma once

#include "ui/main_window/KeyedRows.h"
#include "ui/main_window/ListCard.h"

#include <filesystem>
#include <memory>

class FileCandidateButton;
struct PanelContext;

// The "File Preview" card: the first six of the store's largest files, each revealed by a click, and a
// chevron that opens the pre-clean detail sheet. Follows the store in place: a file still among the first
// six keeps its button.
class FileCandidatesPanel : public ListCard
{
    Q_OBJECT
public:
    static constexpr int shownCandidates = 6;

    FileCandidatesPanel(PanelContext& context, QWidget* parent);

private:
    void refresh();

    PanelContext& context_;
    QWidget* viewAll_;
    std::unique_ptr<KeyedRows<FileCandidateButton, std::filesystem::path>> buttons_;
};
