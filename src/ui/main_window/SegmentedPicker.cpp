/*
 * Lays out checkable buttons whose group ids are their positions in the title list, so ids, titles
 * and the callback's argument share one index. User clicks reach onPick through the group, while
 * setChosen() only changes the checked button. Every resize shortens the shown texts again from
 * the stored full titles, and the size hint is measured on those full titles too.
 */
#include "ui/main_window/SegmentedPicker.h"

#include "ui/components/Theme.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QToolButton>

namespace {
constexpr int segmentPadding = 8;
constexpr int segmentHeight = 24;
constexpr int smallestSegment = 28;

// Style sheet form of a colour, with alpha from 0 to 255 like the literal 14 and 110 in the sheet
// below.
QString rgba(const QColor& colour)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}
} // namespace

SegmentedPicker::SegmentedPicker(const QStringList& titles, int chosen, std::function<void(int)> onPick,
                                 QWidget* parent)
    : QWidget(parent), titles_(titles), group_(new QButtonGroup(this))
{
    // A QWidget subclass does not paint its style sheet background without this attribute. The
    // object name below must match the sheet's #segmentedPicker selector.
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("segmentedPicker"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setStyleSheet(QStringLiteral("#segmentedPicker { background: rgba(0,0,0,14); border-radius: 7px; }"
                                 "QToolButton { border: none; border-radius: 6px; padding: 0; color: %1;"
                                 " background: transparent; }"
                                 "QToolButton:checked { background: white; border: 1px solid %2; }"
                                 "QToolButton:hover:!checked { background: rgba(255,255,255,110); }"
                                 "QToolButton:focus { border: 2px solid %3; }")
                      .arg(rgba(Theme::blText()), rgba(Theme::blLine()), rgba(Theme::accent())));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    group_->setExclusive(true);
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new QToolButton(this);
        button->setText(titles[i]);
        button->setCheckable(true);
        // A position outside the list leaves every segment unchecked, and chosen() then returns
        // -1.
        button->setChecked(i == chosen);
        button->setFont(Theme::font(12, QFont::Medium));
        button->setFixedHeight(segmentHeight);
        // Each segment gets its title's share of whatever width the picker has.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // Used as the stretch factor, not as a width: titles 40 and 20 wide give 56 and 36, and
        // the segments share the space in that ratio.
        const int natural = button->fontMetrics().horizontalAdvance(titles[i]) + 2 * segmentPadding;
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        group_->addButton(button, i);
        layout->addWidget(button, natural);
    }
    // idClicked comes from clicks and not from setChecked(), so setChosen() cannot loop back into
    // onPick. A click on the segment already chosen is reported as well.
    connect(group_, &QButtonGroup::idClicked, this, [onPick = std::move(onPick)](int id) {
        if (onPick)
            onPick(id);
    });
}

void SegmentedPicker::setChosen(int index)
{
    // An unknown index is ignored; a known one unchecks the previous segment through the exclusive
    // group.
    if (QAbstractButton* button = group_->button(index))
        button->setChecked(true);
}

void SegmentedPicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    elideTitles();
}

// The padding goes first; a picker still narrower than its titles shortens them rather than cutting letters
// off, and the tooltip keeps the whole title.
void SegmentedPicker::elideTitles()
{
    // Starting from the full title each time lets a shortened text grow back when the picker
    // widens. A button 60 wide leaves 56 for its text.
    const auto buttons = group_->buttons();
    for (auto* button : buttons) {
        const int index = group_->id(button);
        const QString& title = titles_[index];
        const QString shown =
            button->fontMetrics().elidedText(title, Qt::ElideRight, std::max(0, button->width() - 4));
        button->setText(shown);
        button->setToolTip(shown == title ? QString() : title);
    }
}

int SegmentedPicker::chosen() const
{
    return group_->checkedId();
}

QAbstractButton* SegmentedPicker::segment(int index) const
{
    return group_->button(index);
}

QSize SegmentedPicker::sizeHint() const
{
    // The whole titles, also while the shown ones are shortened.
    int total = 0;
    const auto buttons = group_->buttons();
    for (auto* button : buttons)
        total += button->fontMetrics().horizontalAdvance(titles_[group_->id(button)]) + 2 * segmentPadding;
    // Adds the 2-point gaps and margins: three titles 30, 40 and 50 wide make 168 + 4 + 4 = 176,
    // at a height of 28.
    const int count = int(buttons.size());
    return {total + 2 * std::max(0, count - 1) + 4, segmentHeight + 4};
}

QSize SegmentedPicker::minimumSizeHint() const
{
    // Three segments can shrink to 3 × 28 + 4 + 4 = 92 before the layout is asked for less than
    // the minimum.
    const int count = int(group_->buttons().size());
    return {count * smallestSegment + 2 * std::max(0, count - 1) + 4, segmentHeight + 4};
}
