#pragma once

#include "engine/Localization.h"
#include "engine/Models.h"

#include <QWidget>
#include <vector>

class CleanerStore;
class QComboBox;
class QLabel;
class QScrollArea;
class SidebarRow;

// The window's left column, 240 wide: the product header, one row per module in the fixed module order and
// the language menu at the bottom. The header and rows scroll when the column is too short for them. The row
// of the store's shown module is selected; a click on a row asks for its module, and the menu sets the
// interface language.
class Sidebar : public QWidget
{
    Q_OBJECT
public:
    Sidebar(const CleanerStore& store, LanguageManager& languageManager, QWidget* parent = nullptr);

    const std::vector<SidebarRow*>& rows() const { return rows_; }
    QComboBox* languageMenu() const { return languageMenu_; }

signals:
    // The user clicked the row of this module (also the selected one).
    void moduleChosen(CleanerModule module);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showModule();
    void retranslate();

    const CleanerStore& store_;
    LanguageManager& languageManager_;
    std::vector<SidebarRow*> rows_;
    QScrollArea* rowsScroll_;
    QLabel* tagline_;
    QComboBox* languageMenu_;
};
