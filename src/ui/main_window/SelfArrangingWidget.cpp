#include "ui/main_window/SelfArrangingWidget.h"

#include <QEvent>

void SelfArrangingWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

bool SelfArrangingWidget::event(QEvent* event)
{
    // Without a layout nothing else answers a child's new preferred size: it may change the arrangement
    // that fits, and with it this widget's own height.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        arrange();
    }
    return QWidget::event(event);
}
