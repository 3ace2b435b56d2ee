#pragma once

#include <QWidget>

// A widget that places its children itself, with no QLayout: its height follows the arrangement chosen
// for its width, and it arranges anew when resized or when a child's preferred size changes.
class SelfArrangingWidget : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    bool hasHeightForWidth() const override { return true; }

protected:
    // Places the children for the current width.
    virtual void arrange() = 0;

    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
};
