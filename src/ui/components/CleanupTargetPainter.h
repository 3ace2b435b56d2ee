#pragma once

#include "engine/Models.h"

#include <QRect>

class QAbstractItemView;
class QEvent;
class QHelpEvent;
class QPainter;
class QStyleOptionViewItem;

// One line for one target of an item, painted into a list row: its own checkbox, a cyan icon tile, name
// over folder (one line each, cut to fit), size over file count with modification text (never cut), and a
// magnifier that reveals the target in the file manager; 10 points between the parts, 3 above and below,
// no background of its own. The figures are the target's own, selected or not; the tick is the caller's to
// give, from its item's list. A tick is for the target's flag alone: keeping the item's flag in step is the
// delegate's work. The pre-clean sheet and the application card's leftover list both paint their path rows
// with it; `line` is the row's rectangle without the list's own margins.
class CleanupTargetPainter
{
public:
    CleanupTargetPainter();

    int height() const { return height_; }
    QRect checkBoxRect(const QRect& line) const;
    static QRect revealRect(const QRect& line);

    void paint(QPainter& painter, const QStyleOptionViewItem& option, const QRect& line,
               const CleanupTarget& target, bool selected, bool enabled) const;

    // What an event on a line asks for. Presses on the controls are theirs alone and the release acts;
    // Space ticks as a checkbox does.
    enum class Action { none, consumed, toggle, reveal };
    Action action(const QEvent* event, const QRect& line) const;
    // The reveal button's help; true when the event was over it.
    static bool showRevealHelp(const QHelpEvent* event, QAbstractItemView* view, const QRect& line);

private:
    int checkBoxWidth_;
    // The heights of the four text lines, each as tall as a one-line label of its text: a Chinese count
    // falls back to a taller font.
    int nameHeight_;
    int locationHeight_;
    int sizeHeight_;
    int countHeight_;
    int height_;
    int textsGap_;
};
