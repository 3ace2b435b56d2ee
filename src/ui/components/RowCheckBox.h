#pragma once

#include <QCheckBox>

// A list row's selection checkbox: the box centred in a square a little larger than itself, so that the
// keyboard focus gets the same full ring around it as every other control, not only the box's outline.
class RowCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit RowCheckBox(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The whole square answers a click, as the box does.
    bool hitButton(const QPoint& position) const override;
};
