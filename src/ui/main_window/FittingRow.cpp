/*
 * Lays out widgets in one line when their combined width fits, and in a vertical stack when it
 * does not. The same width test, against neededWidth(), decides both the height reported to the
 * parent layout and the geometry that arrange() sets, so the two agree for a given width. Sizes
 * are read from the widgets' hints each time; only the chosen arrangement is remembered.
 */
#include "ui/main_window/FittingRow.h"

#include <algorithm>

FittingRow::FittingRow(int sideBySideSpacing, Arrangement stacked, QWidget* parent)
    : SelfArrangingWidget(parent), spacing_(sideBySideSpacing), stacked_(stacked)
{
    // Not Fixed vertically: a box layout caps a fixed item at its size hint, which is the side-by-side
    // height.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a parent layout would not ask heightForWidth(), and the stacked form would
    // not get its extra height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void FittingRow::addWidget(QWidget* widget, int sideBySideWidth)
{
    widget->setParent(this);
    entries_.push_back({widget, sideBySideWidth});
    updateGeometry();
    arrange();
}

int FittingRow::sideBySideWidth(const Entry& entry) const
{
    return entry.sideBySideWidth >= 0 ? entry.sideBySideWidth : entry.widget->sizeHint().width();
}

int FittingRow::neededWidth() const
{
    int width = 0;
    for (const auto& entry : entries_)
        width += sideBySideWidth(entry);
    // Gaps lie between widgets only, and max keeps an empty row at 0. Widths 200 and 280 with
    // spacing 10 need 490.
    return width + spacing_ * std::max(0, int(entries_.size()) - 1);
}

int FittingRow::sideBySideHeight() const
{
    int height = 0;
    for (const auto& entry : entries_)
        height = std::max(height, entry.widget->sizeHint().height());
    return height;
}

int FittingRow::stackedHeight() const
{
    int height = 0;
    for (const auto& entry : entries_)
        height += entry.widget->sizeHint().height();
    return height + stacked_.spacing * std::max(0, int(entries_.size()) - 1);
}

QSize FittingRow::sizeHint() const
{
    return {neededWidth(), sideBySideHeight()};
}

QSize FittingRow::minimumSizeHint() const
{
    // The widest single widget, not the sum, so that a layout may shrink the row below
    // neededWidth() and let it stack.
    int width = 0;
    for (const auto& entry : entries_)
        width = std::max(width, entry.widget->minimumSizeHint().width());
    return {width, sideBySideHeight()};
}

int FittingRow::heightForWidth(int width) const
{
    // With hint heights 30 and 24 and a stacked spacing of 10, a wide enough row is 30 high and a
    // narrower one 64.
    return width >= neededWidth() ? sideBySideHeight() : stackedHeight();
}

void FittingRow::arrange()
{
    const int available = width();
    const bool sideBySide = available >= neededWidth();
    // Announced only on a switch, so that arranging again at a similar width does not ask the
    // parent for another layout pass.
    if (sideBySide != sideBySide_) {
        sideBySide_ = sideBySide;
        // The height for this width changed with the arrangement.
        updateGeometry();
    }
    if (sideBySide_) {
        const int rowHeight = height();
        int x = 0;
        for (const auto& entry : entries_) {
            const int w = sideBySideWidth(entry);
            const int h = std::min(entry.widget->sizeHint().height(), rowHeight);
            entry.widget->setGeometry(x, (rowHeight - h) / 2, w, h);
            x += w + spacing_;
        }
        return;
    }
    int y = 0;
    for (const auto& entry : entries_) {
        const QSize hint = entry.widget->sizeHint();
        // A widget wider than the row is cut to the row's width, which also keeps the centred x
        // from going negative.
        const int w = std::min(hint.width(), available);
        const int x = stacked_.stackedAlignment.testFlag(Qt::AlignHCenter) ? (available - w) / 2 : 0;
        entry.widget->setGeometry(x, y, w, hint.height());
        y += hint.height() + stacked_.spacing;
    }
}
