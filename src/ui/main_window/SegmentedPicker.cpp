/*
 * Shows a row of checkable buttons of which one is chosen, and reports a click by its position. A
 * button's id in the group is its index into titles_, and that index links the shown text, the
 * whole title and the callback. Button texts are rewritten on every resize, so measuring starts
 * from titles_ and not from the buttons. A factory gives assistive technology its own view of the
 * picker and its segments.
 */
#include "ui/main_window/SegmentedPicker.h"

#include "ui/components/Theme.h"

#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QToolButton>

namespace {

// A segment reads as one radio button of the picker's group, not as a check box of its own: only one is
// ever chosen, and choosing one unchooses the others.
class SegmentAccessible : public QAccessibleWidget
{
public:
    explicit SegmentAccessible(QAbstractButton* button) : QAccessibleWidget(button, QAccessible::RadioButton)
    {
        // Objects connected to this signal are then reported as controlled by the segment.
        addControllingSignal(QStringLiteral("toggled(bool)"));
    }

    QString text(QAccessible::Text kind) const override
    {
        // The whole title, also while the shown one is shortened.
        if (kind == QAccessible::Name) {
            // elideTitles() sets a tooltip only while the title is shortened, so an empty one
            // means that the button's text is already whole.
            const QString whole = button()->toolTip();
            return whole.isEmpty() ? button()->text() : whole;
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        // The base class reports only general widget state, so the checked state has to be added
        // for a screen reader to tell which segment is chosen.
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button()->isChecked();
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        // click() acts like a user's click and so reaches onPick; setChecked() would change the
        // look without telling the caller.
        if (action == pressAction())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    // The cast holds because the constructor takes nothing but a QAbstractButton.
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* segmentAccessible(const QString&, QObject* object)
{
    // Known by their parent, which they have from their construction on.
    auto* button = qobject_cast<QToolButton*>(object);
    if (button && qobject_cast<SegmentedPicker*>(button->parent()))
        return new SegmentAccessible(button);
    if (qobject_cast<SegmentedPicker*>(object))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
    // Null leaves the object to the other factories and Qt's own; this one is asked about objects
    // of the whole application.
    return nullptr;
}

// Room counted on each side of a title when its natural width is worked out.
constexpr int segmentPadding = 8;
constexpr int segmentHeight = 24;
// The width per segment that minimumSizeHint() asks for; titles are shortened well before it is
// reached.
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
    : QWidget(parent), titles_(titles), group_(new QButtonGroup(this))
{
    // A function-local static runs its initializer once, so the factory is installed with the
    // first picker and not again for later ones.
    static const bool accessibleSegments = [] {
        QAccessible::installFactory(segmentAccessible);
        return true;
    }();
    (void)accessibleSegments;
    // Without this attribute a QWidget subclass does not paint the background its style sheet
    // gives it.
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
        button->setChecked(i == chosen);
        button->setFont(Theme::font(12, QFont::Medium));
        button->setFixedHeight(segmentHeight);
        // Each segment gets its title's share of whatever width the picker has.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // The natural width serves as the stretch factor. Titles 24 and 48 wide give 40 and 64, so
        // 208 points of room are split into 80 and 128.
        const int natural = button->fontMetrics().horizontalAdvance(titles[i]) + 2 * segmentPadding;
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        group_->addButton(button, i);
        layout->addWidget(button, natural);
    }
    // idClicked follows clicks only, not setChecked(), which is why setChosen() can be called from
    // a state change without calling back. Clicking the segment already chosen does call onPick
    // again.
    connect(group_, &QButtonGroup::idClicked, this, [onPick = std::move(onPick)](int id) {
        if (onPick)
            onPick(id);
    });
}

// An index without a segment is ignored and the choice stays; otherwise the exclusive group
// unchecks the previous segment.
void SegmentedPicker::setChosen(int index)
{
    if (QAbstractButton* button = group_->button(index))
        button->setChecked(true);
}

void SegmentedPicker::resizeEvent(QResizeEvent* event)
{
    // The layout has handled the resize by now, so elideTitles() reads the buttons' new widths.
    QWidget::resizeEvent(event);
    elideTitles();
}

// The padding goes first; a picker still narrower than its titles shortens them rather than cutting letters
// off, and the tooltip keeps the whole title.
void SegmentedPicker::elideTitles()
{
    const auto buttons = group_->buttons();
    for (auto* button : buttons) {
        const int index = group_->id(button);
        const QString& title = titles_[index];
        // Starts from the whole title each time, so a picker that grows gets its letters back. A
        // title 60 wide is shortened in a button of 58, which leaves 54, and shown whole in one of
        // 76.
        const QString shown =
            button->fontMetrics().elidedText(title, Qt::ElideRight, std::max(0, button->width() - 4));
        button->setText(shown);
        button->setToolTip(shown == title ? QString() : title);
    }
}

// Gives -1 when no segment is checked, as when the constructor got a position outside the titles.
int SegmentedPicker::chosen() const
{
    return group_->checkedId();
}

// Null for an index that has no segment.
QAbstractButton* SegmentedPicker::segment(int index) const
{
    return group_->button(index);
}

QSize SegmentedPicker::sizeHint() const
{
    // The whole titles, also while the shown ones are shortened.
    int total = 0;
    // Measuring the shown texts instead would let a shortened picker ask for less and never widen
    // again. Titles of 24, 36 and 36 give 40 + 52 + 52, plus 4 for two gaps and 4 for the margins:
    // 152.
    const auto buttons = group_->buttons();
    for (auto* button : buttons)
        total += button->fontMetrics().horizontalAdvance(titles_[group_->id(button)]) + 2 * segmentPadding;
    const int count = int(buttons.size());
    return {total + 2 * std::max(0, count - 1) + 4, segmentHeight + 4};
}

QSize SegmentedPicker::minimumSizeHint() const
{
    // Three segments need 84 + 4 + 4 = 92; the titles play no part.
    const int count = int(group_->buttons().size());
    return {count * smallestSegment + 2 * std::max(0, count - 1) + 4, segmentHeight + 4};
}
