#pragma once

#include <memory>
#include <vector>

class QApplication;
class QPoint;
class QWidget;

// Helpers of the window's benchmarks.
// The application, on the offscreen platform unless offscreen is false or a platform is set.
std::unique_ptr<QApplication> benchApplication(bool offscreen = true);
double median(std::vector<double> values);
// A left-button press and release at the widget's point.
void click(QWidget* widget, const QPoint& at);
// Bytes the heap hands out now: unlike the resident size it does not hide what reuses freed memory.
long heapBytes();
