#pragma once

#include <memory>
#include <string>
#include <vector>

class QApplication;
class QPoint;
class QWidget;

// Each command gets the words after its name and returns the exit status.
int benchTree(const std::vector<std::string>& arguments);
int benchStats(const std::vector<std::string>& arguments);
int benchMemory(const std::vector<std::string>& arguments);
int benchScan(const std::vector<std::string>& arguments);
int benchHome(const std::vector<std::string>& arguments);
int benchCancel(const std::vector<std::string>& arguments);
int benchStall(const std::vector<std::string>& arguments);
int benchFigures(const std::vector<std::string>& arguments);
int benchPlist(const std::vector<std::string>& arguments);
int benchDeep(const std::vector<std::string>& arguments);
int benchSheet(const std::vector<std::string>& arguments);
int benchLeftovers(const std::vector<std::string>& arguments);
int benchPage(const std::vector<std::string>& arguments);

// Helpers of the widget benchmarks.
// The application, on the offscreen platform unless offscreen is false or a platform is set.
std::unique_ptr<QApplication> benchApplication(bool offscreen = true);
double median(std::vector<double> values);
// A left-button press and release at the widget's point.
void click(QWidget* widget, const QPoint& at);
// Bytes the heap hands out now: unlike the resident size it does not hide what reuses freed memory.
long heapBytes();
