#pragma once

#include <QString>
#include <Qt>
#include <initializer_list>

class ElidedLabel;
class IconTile;
class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;
class RowCheckBox;

// What every list row starts from: a line of the selection checkbox (where the row has one), the icon tile
// and a column of texts that opens with a demi-bold title line. The row then adds its tags to the title
// line, its further text lines to the column and its figures and buttons to the line.
struct RowSkeleton
{
    struct Options
    {
        // Margins of the row around the line; ignored when the line goes into a layout of the row's own.
        int margin = 12;
        int spacing = 12;
        bool checkBox = true;
        int tileSide = 38;
        const char* tileName = "iconTile";
        const char* titleName = "title";
        int titlePoints = 14;
        // 1 shortens the title on one line; ElidedLabel::noLineLimit wraps it instead of widening the row.
        int titleLines = 1;
        Qt::TextElideMode titleElide = Qt::ElideRight;
        int textSpacing = 3;
        int titleSpacing = 6;
        // The title line in a box of its own that may get narrower than its tags: they are cut at the
        // column's edge rather than widening the row.
        bool titleLineCut = false;
    };

    // Builds the line as the row's layout, or into `into` when the row has a layout of its own.
    static RowSkeleton build(QWidget* row, const Options& options, QBoxLayout* into = nullptr);

    // The tags after the title, then the room that keeps them beside it.
    void finishTitleLine(std::initializer_list<QWidget*> tags);
    // Where the title line's widgets belong: the row, or the box that may cut them.
    QWidget* titleParent() const { return titleParent_; }

    QHBoxLayout* line = nullptr;
    RowCheckBox* checkBox = nullptr;
    IconTile* tile = nullptr;
    QVBoxLayout* texts = nullptr;
    QHBoxLayout* titleLine = nullptr;
    ElidedLabel* title = nullptr;

private:
    void fill(QWidget* row, const Options& options, QBoxLayout* into);

    QWidget* titleParent_ = nullptr;
};
