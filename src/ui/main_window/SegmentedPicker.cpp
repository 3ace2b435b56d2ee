#include "ui/main_window/SegmentedPicker.h"

#include "ui/components/Theme.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

namespace {
constexpr int segmentPadding = 10;
constexpr int segmentHeight = 24;
constexpr int smallestSegment = 28;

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
    : QWidget(parent), group_(new QButtonGroup(this))
{
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("segmentedPicker"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setStyleSheet(QStringLiteral("#segmentedPicker { background: rgba(0,0,0,14); border-radius: 7px; }"
                                 "QToolButton { border: none; border-radius: 6px; padding: 0 %1px; color: %2;"
                                 " background: transparent; }"
                                 "QToolButton:checked { background: white; border: 1px solid %3; }"
                                 "QToolButton:hover:!checked { background: rgba(255,255,255,110); }")
                      .arg(segmentPadding)
                      .arg(rgba(Theme::blText()), rgba(Theme::blLine())));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    group_->setExclusive(true);
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new QToolButton(this);
        button->setText(titles[i]);
        button->setCheckable(true);
        button->setChecked(i == chosen);
        button->setFont(Theme::font(12, QFont::Medium));
        button->setFixedHeight(segmentHeight);
        // Equal segments that share whatever width the picker gets.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        group_->addButton(button, i);
        layout->addWidget(button, 1);
    }
    connect(group_, &QButtonGroup::idClicked, this, [onPick = std::move(onPick)](int id) {
        if (onPick)
            onPick(id);
    });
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
    int widest = 0;
    const auto buttons = group_->buttons();
    for (const auto* button : buttons)
        widest =
            std::max(widest, button->fontMetrics().horizontalAdvance(button->text()) + 2 * segmentPadding);
    const int count = int(buttons.size());
    return {count * widest + 2 * std::max(0, count - 1) + 4, segmentHeight + 4};
}

QSize SegmentedPicker::minimumSizeHint() const
{
    const int count = int(group_->buttons().size());
    return {count * smallestSegment + 2 * std::max(0, count - 1) + 4, segmentHeight + 4};
}
