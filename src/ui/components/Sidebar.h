#pragma once

#include "engine/Localization.h"
#include "engine/Models.h"
#include "ui/components/Binding.h"

#include <QWidget>
#include <vector>

class QComboBox;
class QLabel;
class SidebarRow;

// The window's left column, 240 wide: the product header, one row per module in the fixed module order and
// the language menu at the bottom. A row sets the bound module; the menu sets the interface language.
class Sidebar : public QWidget
{
    Q_OBJECT
public:
    Sidebar(Binding<CleanerModule> selectedModule, LanguageManager& languageManager,
            QWidget* parent = nullptr);

    // Reads the bound module and the language again; the owner calls it when it changed them itself.
    void refresh();

    const std::vector<SidebarRow*>& rows() const { return rows_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();

    Binding<CleanerModule> selectedModule_;
    LanguageManager& languageManager_;
    std::vector<SidebarRow*> rows_;
    QLabel* tagline_;
    QComboBox* languageMenu_;
};
