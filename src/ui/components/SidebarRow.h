#pragma once

#include "engine/Models.h"

#include <QAbstractButton>
#include <functional>

class ElidedLabel;
class IconTile;
class QLabel;

// One module of the sidebar: its icon tile, title and one-line subtitle. Selection changes only the white
// backing and the tile's colours.
class SidebarRow : public QAbstractButton
{
    Q_OBJECT
public:
    SidebarRow(CleanerModule module, bool isSelected, std::function<void()> action,
               QWidget* parent = nullptr);

    CleanerModule module() const { return module_; }
    bool isSelected() const { return isSelected_; }
    void setSelected(bool selected);
    // Reads the module's title and subtitle again in the current language.
    void retranslate();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CleanerModule module_;
    bool isSelected_;
    IconTile* tile_;
    QLabel* title_;
    ElidedLabel* subtitle_;
};
