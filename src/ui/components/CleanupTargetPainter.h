#pragma once

#include "engine/Models.h"

#include <QRect>

class QAbstractItemView;
class QEvent;
class QHelpEvent;
class QPainter;
class QStyleOptionViewItem;

// One target's line painted as CleanupTargetRow lays it out: checkbox, icon tile, name and folder, size
// and file count, reveal button. The pre-clean sheet and the application card's leftover list both paint
// their path rows with it; `line` is the row's rectangle without the list's own margins.
class CleanupTargetPainter
{
public:
    CleanupTargetPainter();

    int height() const { return height_; }
    QRect checkBoxRect(const QRect& line) const;
    static QRect revealRect(const QRect& line);

    void paint(QPainter& painter, const QStyleOptionViewItem& option, const QRect& line,
               const CleanupTarget& target, bool enabled) const;

    // What an event on a line asks for. Presses on the controls are theirs alone and the release acts;
    // Space ticks as a checkbox does.
    enum class Action { none, consumed, toggle, reveal };
    Action action(const QEvent* event, const QRect& line) const;
    // The reveal button's help; true when the event was over it.
    static bool showRevealHelp(const QHelpEvent* event, QAbstractItemView* view, const QRect& line);

private:
    int checkBoxWidth_;
    // The heights of the widget row's four text lines: a label is as tall as its text lays out, and a
    // Chinese count falls back to a taller font.
    int nameHeight_;
    int locationHeight_;
    int sizeHeight_;
    int countHeight_;
    int height_;
    int textsGap_;
};
