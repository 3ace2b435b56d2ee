#pragma once

#include <QCheckBox>
#include <functional>

// A list row's selection checkbox: the box centred in a square a little larger than itself, so that the
// keyboard focus gets the same full ring around it as every other control, not only the box's outline.
class RowCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit RowCheckBox(QWidget* parent = nullptr);

    // A click asks for the other state. The box then shows what the row shows next (setShown); when the
    // row shows nothing new, because the owner refused or `ask` answers false, it goes back to what it
    // showed. The row may be gone by then: the box checks first.
    void onClick(std::function<bool(bool checked)> ask);
    // The selection as the row's record has it.
    void setShown(bool checked);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The whole square answers a click, as the box does.
    bool hitButton(const QPoint& position) const override;

private:
    bool shown_ = false;
    unsigned shownCount_ = 0;
};
