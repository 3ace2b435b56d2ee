/*
 * Lets the benchmarks start Qt without a display, send input straight to a widget, and summarise
 * what they measured.
 */
#include "WidgetBench.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <malloc.h>

std::unique_ptr<QApplication> benchApplication(bool offscreen)
{
    // The platform has to be set before QApplication is constructed, which is when Qt reads it.
    if (offscreen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application keeps the references for its lifetime.
    static int argc = 1;
    static char name[] = "brimlora-bench";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // Five values give index 2, the middle; six give index 3, the upper of the middle two. The
    // list must not be empty.
    return values[values.size() / 2];
}

void click(QWidget* widget, const QPoint& at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

long heapBytes()
{
    return long(mallinfo2().uordblks);
}
