#include "ui/components/RowCheckBox.h"

#include "ui/components/Theme.h"

#include <QPainter>
#include <QPointer>
#include <QStyleOptionButton>

namespace {
// Room on each side of the box for the ring and a gap inside it.
constexpr int ringRoom = 4;
} // namespace

RowCheckBox::RowCheckBox(QWidget* parent) : QCheckBox(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void RowCheckBox::onClick(std::function<bool(bool)> ask)
{
    connect(this, &QCheckBox::clicked, this, [this, ask = std::move(ask)](bool checked) {
        const QPointer<RowCheckBox> self(this);
        const unsigned before = shownCount_;
        const bool taken = ask && ask(checked);
        if (self && !taken && shownCount_ == before)
            setChecked(shown_);
    });
}

void RowCheckBox::setShown(bool checked)
{
    ++shownCount_;
    shown_ = checked;
    setChecked(checked);
}

QSize RowCheckBox::sizeHint() const
{
    const int box = std::max(style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this),
                             style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this));
    return {box + 2 * ringRoom, box + 2 * ringRoom};
}

void RowCheckBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The ring below marks the focus; the style's own mark, an outline of the box, would be a second one.
    option.state &= ~QStyle::State_HasFocus;
    const int width = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this);
    const int height = style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this);
    option.rect = QRect((this->width() - width) / 2, (this->height() - height) / 2, width, height);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
    Theme::paintFocusRing(painter, *this, rect(), 6);
}

bool RowCheckBox::hitButton(const QPoint& position) const
{
    return rect().contains(position);
}
