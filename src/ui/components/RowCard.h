#pragma once

#include <QColor>
#include <QWidget>

// The card behind a selectable row: translucent white clipped to a rounded rectangle (radius 8) with a
// 1-point outline. The row sets how strong the fill is and the outline's colour from its selection.
class RowCard : public QWidget
{
    Q_OBJECT
public:
    explicit RowCard(QWidget* parent = nullptr);

    void setLook(double fillOpacity, const QColor& outline);
    double fillOpacity() const { return fillOpacity_; }
    QColor outline() const { return outline_; }

    // At its current width the hint is as tall as the wrapped texts need, for parents that size rows by
    // their hint alone.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double fillOpacity_ = 0;
    QColor outline_;
};
